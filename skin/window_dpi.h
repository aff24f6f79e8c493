// The DPI the skin draws a window at, and sizes of the 96-DPI skin scaled to it.
#pragma once
#include <windows.h>

// The DPI of the skin's pictures: at this DPI everything is drawn at its own size.
const UINT kSkinDpi = 96;

// The DPI the system reports for the window: GetDpiForWindow where the system has it (looked up
// at run time, since older systems lack it), else the screen's LOGPIXELSY; kSkinDpi when neither
// answers.
UINT WindowDpi(HWND hWnd);
// A length of the 96-DPI skin at nDpi, rounded to the nearest pixel (MulDiv).
int ScaleToDpi(int nLength, UINT nDpi);
