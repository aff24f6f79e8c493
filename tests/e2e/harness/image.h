// Pixel images: screen captures, bitmaps read from .bmp files, and expected renderings.
#pragma once
#include <windows.h>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row from the top, RGB() values

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// What the screen shows in a rectangle (screen coordinates).
Image CaptureScreen(const RECT& screenRect);

// Draws into a 32-bit device-independent bitmap and reads the pixels back.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_hdc; }
    Image Pixels() const;

private:
    int m_width, m_height;
    HDC m_hdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    const DWORD* m_bits = nullptr;
};

// An uncompressed 8- or 24-bit .bmp file.
std::optional<Image> LoadBmpFile(const std::string& path);
bool SaveBmpFile(const Image& image, const std::string& path);

// Number of pixels that differ in some colour channel by more than tolerance; images of
// different sizes differ everywhere.
size_t CountDifferences(const Image& a, const Image& b, int tolerance = 0);
bool Near(COLORREF a, COLORREF b, int tolerance);

}  // namespace e2e
