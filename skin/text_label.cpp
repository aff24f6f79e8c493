// CTextLabel: the same look pressed, focused or not.
#include "skin/text_label.h"

#include "skin/draw_item_text.h"

BEGIN_MESSAGE_MAP(CTextLabel, CButton)
END_MESSAGE_MAP()

void CTextLabel::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const RECT rcItem = lpDrawItemStruct->rcItem;
    DrawItemText(rcItem, CDC::FromHandle(lpDrawItemStruct->hDC), m_strText);
}
