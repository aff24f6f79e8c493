// PixelCapture: BitBlt into a top-down DIB section, then copied out.
#include "pixel_capture.h"

#include <cstring>

PixelCapture::PixelCapture(HDC hSourceDC, const RECT& rc)
    : m_nWidth(rc.right - rc.left), m_nHeight(rc.bottom - rc.top)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_nWidth;
    info.bmiHeader.biHeight = -m_nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC hMemDC = CreateCompatibleDC(hSourceDC);
    void* pBits = nullptr;
    HBITMAP hSection = CreateDIBSection(hSourceDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hMemDC != nullptr && hSection != nullptr) {
        HGDIOBJ hOld = SelectObject(hMemDC, hSection);
        if (BitBlt(hMemDC, 0, 0, m_nWidth, m_nHeight, hSourceDC, rc.left, rc.top, SRCCOPY)) {
            GdiFlush();
            m_pixels.resize(static_cast<size_t>(m_nWidth * m_nHeight));
            memcpy(m_pixels.data(), pBits, m_pixels.size() * sizeof(DWORD));
        }
        SelectObject(hMemDC, hOld);
    }
    if (hSection != nullptr)
        DeleteObject(hSection);
    if (hMemDC != nullptr)
        DeleteDC(hMemDC);
}

COLORREF PixelCapture::At(int x, int y) const
{
    const DWORD v = m_pixels[static_cast<size_t>(y * m_nWidth + x)];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

PixelCapture CaptureWindow(HWND hWnd, const RECT& rc)
{
    HDC hWindowDC = GetDC(hWnd);
    PixelCapture capture(hWindowDC, rc);
    if (hWindowDC != nullptr)
        ReleaseDC(hWnd, hWindowDC);
    return capture;
}
