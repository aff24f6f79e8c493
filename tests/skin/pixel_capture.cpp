// PixelCapture: BitBlt into a top-down DIB section, then copied out; and the memory canvas.
#include "pixel_capture.h"

#include <cstring>

// Any failed step leaves m_pixels empty, which is what IsValid reports.
PixelCapture::PixelCapture(HDC hSourceDC, const RECT& rc)
    : m_nWidth(rc.right - rc.left), m_nHeight(rc.bottom - rc.top) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_nWidth;
    // A negative height makes the section top-down, so row 0 comes first, as At expects.
    info.bmiHeader.biHeight = -m_nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC hMemDC = CreateCompatibleDC(hSourceDC);
    void* pBits = nullptr;
    HBITMAP hSection = CreateDIBSection(hSourceDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hMemDC != nullptr && hSection != nullptr) {
        HGDIOBJ hOld = SelectObject(hMemDC, hSection);
        if (BitBlt(hMemDC, 0, 0, m_nWidth, m_nHeight, hSourceDC, rc.left, rc.top, SRCCOPY)) {
            // GDI may batch its calls; the blit must be finished before the bits are read
            // directly.
            GdiFlush();
            // Rows of 32-bit pixels need no padding, so the section is exactly width * height
            // DWORDs.
            m_pixels.resize(static_cast<size_t>(m_nWidth * m_nHeight));
            memcpy(m_pixels.data(), pBits, m_pixels.size() * sizeof(DWORD));
        }
        // A bitmap can't be deleted while it is selected into a DC.
        SelectObject(hMemDC, hOld);
    }
    if (hSection != nullptr) DeleteObject(hSection);
    if (hMemDC != nullptr) DeleteDC(hMemDC);
}

COLORREF PixelCapture::At(int x, int y) const {
    // The capture must be valid and the point inside the rectangle; neither is checked here.
    const DWORD v = m_pixels[static_cast<size_t>(y * m_nWidth + x)];
    // The section holds 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so 0x00FF0000 becomes 0x000000FF,
    // both red.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

PixelCapture CaptureWindow(HWND hWnd, const RECT& rc) {
    HDC hWindowDC = GetDC(hWnd);
    PixelCapture capture(hWindowDC, rc);
    if (hWindowDC != nullptr) ReleaseDC(hWnd, hWindowDC);
    return capture;
}

// The bitmap is made from the given DC, since a new memory DC would yield a monochrome one.
MemoryCanvas::MemoryCanvas(HDC hCompatibleDC, int nWidth, int nHeight)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_hDC(CreateCompatibleDC(hCompatibleDC)),
      m_hBitmap(CreateCompatibleBitmap(hCompatibleDC, nWidth, nHeight)) {
    if (m_hDC != nullptr && m_hBitmap != nullptr) m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
    Whiten();
}

MemoryCanvas::~MemoryCanvas() {
    if (m_hOldBitmap != nullptr) SelectObject(m_hDC, m_hOldBitmap);
    if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
    if (m_hDC != nullptr) DeleteDC(m_hDC);
}

void MemoryCanvas::Whiten() {
    if (IsValid()) PatBlt(m_hDC, 0, 0, m_nWidth, m_nHeight, WHITENESS);
}
