// A copy of what a DC shows, read back with BitBlt into a 32-bit DIB section.
#pragma once
#include <windows.h>
#include <vector>

class PixelCapture {
public:
    // The rectangle rc of hSourceDC, in its logical coordinates.
    PixelCapture(HDC hSourceDC, const RECT& rc);
    COLORREF At(int x, int y) const;  // relative to the rectangle's corner
    bool IsValid() const { return !m_pixels.empty(); }

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<DWORD> m_pixels;  // 0x00RRGGBB, top row first
};

// The rectangle rc of a window's client area.
PixelCapture CaptureWindow(HWND hWnd, const RECT& rc);

// A memory DC holding a white bitmap of its own, compatible with another DC, for drawing on in a
// test; both are released at the end of the scope.
class MemoryCanvas {
public:
    MemoryCanvas(HDC hCompatibleDC, int nWidth, int nHeight);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    bool IsValid() const { return m_hOldBitmap != nullptr; }
    void Whiten();  // the whole bitmap white again

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
};
