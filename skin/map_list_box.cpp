// CMapListBox: every item drawn alike, from its text in m_pTexts; find by typing.
#include "skin/map_list_box.h"

#include <oleacc.h>

#include <algorithm>

#include "skin/draw_item_text.h"

BEGIN_MESSAGE_MAP(CMapListBox, CListBox)
    ON_WM_CHAR()
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
END_MESSAGE_MAP()

namespace {

// The code page's own lower case of every byte, as the catalogue lower-cases the entries.
TypeToFind::CaseFold SystemCaseFold() {
    TypeToFind::CaseFold fold = TypeToFind::AsciiFold();
    for (int c = 0x80; c < 256; ++c) {
        char ch = static_cast<char>(c);
        if (::IsDBCSLeadByte(static_cast<BYTE>(c))) continue;  // half a character: left as it is
        ::CharLowerBuffA(&ch, 1);
        fold[c] = static_cast<unsigned char>(ch);
    }
    return fold;
}

}  // namespace

CMapListBox::CMapListBox() : m_pTexts(new CStringArray), m_finder(SystemCaseFold()) {}

CMapListBox::~CMapListBox() { delete m_pTexts; }

// An empty list asks to draw its focus as item -1: that is item 0. An item beyond the texts
// draws nothing.
void CMapListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct->itemID == static_cast<UINT>(-1)) lpDrawItemStruct->itemID = 0;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const RECT rcItem = lpDrawItemStruct->rcItem;
    if (lpDrawItemStruct->itemID < static_cast<UINT>(m_pTexts->GetSize()))
        DrawItemText(rcItem, pDC, m_pTexts->GetAt(static_cast<int>(lpDrawItemStruct->itemID)));
}

void CMapListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    lpMeasureItemStruct->itemHeight = RowHeightAt(m_nDpi);
}

UINT CMapListBox::RowHeightAt(UINT nDpi) { return static_cast<UINT>(ScaleToDpi(nRowHeight, nDpi)); }

void CMapListBox::SetDpi(UINT nDpi) {
    m_nDpi = nDpi;
    SetItemHeight(0, RowHeightAt(nDpi));
    Invalidate();
}

void CMapListBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar < 0x20 || nChar > 0xFF) {  // control characters keep the list box's own handling
        CListBox::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    const int nCurrent = GetCurSel();
    // Rows beyond the texts (the owner keeps at least as many) would read as empty.
    const int nRows = std::min(GetCount(), m_pTexts->GetSize());
    const int nRow = m_finder.Find(static_cast<char>(nChar), ::GetMessageTime(), nCurrent, nRows,
                                   [this](int i) { return std::string_view(m_pTexts->GetAt(i).str()); });
    if (nRow < 0 || nRow == nCurrent) return;
    SetCurSel(nRow);
    // Selecting by code sends no selection notice: send the one a click gives.
    if ((GetStyle() & LBS_NOTIFY) != 0)
        GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(m_hWnd));
}

bool CMapListBox::GetAccessibleName(CString& /*strName*/) const { return false; }

long CMapListBox::GetAccessibleRole() const { return ROLE_SYSTEM_LIST; }

// Rows beyond the texts are never made by the owner; they are left out all the same.
int CMapListBox::GetAccessibleItemCount() const { return std::min(GetCount(), m_pTexts->GetSize()); }

CString CMapListBox::GetAccessibleItemName(int nItem) const { return m_pTexts->GetAt(nItem); }

bool CMapListBox::GetAccessibleItemRect(int nItem, RECT& rc) const {
    return ::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nItem),
                          reinterpret_cast<LPARAM>(&rc)) != LB_ERR;
}

int CMapListBox::GetAccessibleSelection() const { return GetCurSel(); }

LRESULT CMapListBox::OnGetObject(WPARAM wParam, LPARAM lParam) {
    return AnswerGetObject(*this, wParam, lParam);
}
