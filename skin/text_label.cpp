// CTextLabel: the same look pressed, focused or not; its name is what it shows.
#include "skin/text_label.h"

#include <oleacc.h>

#include "skin/draw_item_text.h"

BEGIN_MESSAGE_MAP(CTextLabel, CButton)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
END_MESSAGE_MAP()

void CTextLabel::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const RECT rcItem = lpDrawItemStruct->rcItem;
    DrawItemText(rcItem, CDC::FromHandle(lpDrawItemStruct->hDC), m_strText);
}

bool CTextLabel::GetAccessibleName(CString& strName) const {
    strName = m_strText;
    return true;
}

long CTextLabel::GetAccessibleRole() const { return ROLE_SYSTEM_STATICTEXT; }

LRESULT CTextLabel::OnGetObject(WPARAM wParam, LPARAM lParam) {
    return AnswerGetObject(*this, wParam, lParam);
}
