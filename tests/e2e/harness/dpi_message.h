// WM_DPICHANGED sent to a window of another process, as Windows sends it when the window moves
// to a screen of another DPI: the new DPI in both halves of wParam, the suggested window
// rectangle behind lParam.
#pragma once
#include <windows.h>

namespace e2e {

// The rectangle is placed in the window's process (the message carries a pointer that the
// system does not copy across processes). False when it could not be placed there.
bool SendDpiChanged(HANDLE process, HWND window, int dpi, const RECT& suggested);

}  // namespace e2e
