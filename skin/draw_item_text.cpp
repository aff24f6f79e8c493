// DrawItemText: opaque text cells, no rectangle of their own.
#include "skin/draw_item_text.h"

void DrawItemText(RECT rcItem, CDC* pDC, const CString& strText) {
    pDC->SetBkColor(kItemTextBackground);
    pDC->SetTextColor(kItemTextColor);
    pDC->ExtTextOut(rcItem.left + 1, rcItem.top + 1, ETO_OPAQUE, nullptr, strText,
                    static_cast<UINT>(strText.GetLength()), nullptr);
}
