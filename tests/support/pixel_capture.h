// Pixels read back from the screen, a window or a DC, and drawing canvases: top-down rows of
// RGB() values, 32 bits each, copied out of a 32-bit device-independent bitmap.
#pragma once
#include <windows.h>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row from the top, RGB() values

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool IsValid() const { return !pixels.empty(); }
};

// A memory DC drawing into a 32-bit top-down DIB section of its own, filled with one colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_hdc; }
    bool IsValid() const { return m_hOldBitmap != nullptr; }
    void Fill(COLORREF color);
    Image Pixels() const;  // empty when the canvas could not be made

private:
    int m_width, m_height;
    HDC m_hdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    const DWORD* m_bits = nullptr;  // 0x00RRGGBB, top row first
};

// The rectangle rc of a DC, in its logical coordinates; empty when it cannot be read.
Image CaptureDc(HDC hSourceDC, const RECT& rc);
// The rectangle rc of a window's client area.
Image CaptureWindow(HWND hWnd, const RECT& rc);
// What the screen shows in a rectangle (screen coordinates), other programs' windows included.
Image CaptureScreen(const RECT& screenRect);

// Number of pixels that differ in some colour channel by more than tolerance; images of
// different sizes differ everywhere.
size_t CountDifferences(const Image& a, const Image& b, int tolerance = 0);
bool Near(COLORREF a, COLORREF b, int tolerance);
