// CMapListBox: every item drawn alike, from its text in m_pTexts.
#include "skin/map_list_box.h"

#include "skin/draw_item_text.h"

BEGIN_MESSAGE_MAP(CMapListBox, CListBox)
END_MESSAGE_MAP()

CMapListBox::CMapListBox() : m_pTexts(new CStringArray) {}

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
    lpMeasureItemStruct->itemHeight = nRowHeight;
}
