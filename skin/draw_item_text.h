// DrawItemText: the skin's one way of drawing text, bright green on near-black character cells.
#pragma once
#include "afx/cstring.h"
#include "afx/gdi.h"

const COLORREF kItemTextBackground = RGB(4, 0, 0);
const COLORREF kItemTextColor = RGB(10, 255, 10);

// Draws strText one pixel right of and below the rectangle's top-left corner. Only the character
// cells get the background; the colours stay set in the DC.
void DrawItemText(RECT rcItem, CDC* pDC, const CString& strText);
