// Canvases on 32-bit DIB sections, and captures as a BitBlt onto one.
#include "tests/support/pixel_capture.h"

#include <algorithm>
#include <cstdlib>

// Reads pixels back by copying them into a Canvas, whose DIB section memory the process can read
// directly. CaptureScreen goes through CaptureWindow and that through CaptureDc, which blits onto
// a temporary canvas and returns its Pixels. A failure on the way yields an empty Image, so test
// IsValid before At, which checks no bounds.
Canvas::Canvas(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, the order that Image keeps.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_hdc = CreateCompatibleDC(nullptr);
    m_hBitmap = CreateDIBSection(m_hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The destructor frees whichever of the two was made; m_hOldBitmap stays null, and that is
    // what IsValid tests.
    if (!m_hdc || !m_hBitmap) return;
    m_bits = static_cast<const DWORD*>(bits);
    m_hOldBitmap = SelectObject(m_hdc, m_hBitmap);
    Fill(fill);
}

Canvas::~Canvas() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    if (m_hOldBitmap) SelectObject(m_hdc, m_hOldBitmap);
    if (m_hBitmap) DeleteObject(m_hBitmap);
    if (m_hdc) DeleteDC(m_hdc);
}

void Canvas::Fill(COLORREF color) {
    if (!IsValid()) return;
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return;
    RECT all = {0, 0, m_width, m_height};
    FillRect(m_hdc, &all, brush);
    DeleteObject(brush);
}

Image Canvas::Pixels() const {
    Image image;
    if (!IsValid()) return image;
    // GDI may batch drawing calls; without the flush the memory could lack the latest ones.
    GdiFlush();
    image.width = m_width;
    image.height = m_height;
    image.pixels.reserve(static_cast<size_t>(m_width) * m_height);
    for (size_t i = 0; i < static_cast<size_t>(m_width) * m_height; ++i) {
        const DWORD rgb = m_bits[i];
        // The DIB holds 0x00RRGGBB and a COLORREF 0x00BBGGRR, so red and blue change places:
        // 0x00FF8000 becomes RGB(255, 128, 0).
        image.pixels.push_back(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    return image;
}

Image CaptureDc(HDC hSourceDC, const RECT& rc) {
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    Canvas canvas(width, height, RGB(0, 0, 0));
    if (!hSourceDC || !canvas.IsValid()) return {};
    if (!BitBlt(canvas.Dc(), 0, 0, width, height, hSourceDC, rc.left, rc.top, SRCCOPY)) return {};
    return canvas.Pixels();
}

Image CaptureWindow(HWND hWnd, const RECT& rc) {
    HDC hDC = GetDC(hWnd);
    Image image = CaptureDc(hDC, rc);
    if (hDC) ReleaseDC(hWnd, hDC);
    return image;
}

Image CaptureScreen(const RECT& screenRect) { return CaptureWindow(nullptr, screenRect); }

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

size_t CountDifferences(const Image& a, const Image& b, int tolerance) {
    // Two empty images have equal sizes and so give 0 differences; a failed capture has to be
    // caught with IsValid.
    if (a.width != b.width || a.height != b.height) return std::max(a.pixels.size(), b.pixels.size());
    size_t differences = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (!Near(a.pixels[i], b.pixels[i], tolerance)) ++differences;
    return differences;
}
