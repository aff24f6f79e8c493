// A copy of what a DC shows, read back with BitBlt into a 32-bit DIB section.
#pragma once
#include <windows.h>
#include <vector>

class PixelCapture {
public:
    // The rectangle rc of hSourceDC, in its logical coordinates.
    PixelCapture(HDC hSourceDC, const RECT& rc);
    COLORREF At(int x, int y) const;     // relative to the rectangle's corner
    bool IsValid() const { return !m_pixels.empty(); }

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<DWORD> m_pixels;         // 0x00RRGGBB, top row first
};

// The rectangle rc of a window's client area.
PixelCapture CaptureWindow(HWND hWnd, const RECT& rc);
