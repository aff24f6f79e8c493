// The test bitmaps decoded straight from their resources, independently of the skin's loader,
// so that the tests know what each drawn pixel must be.
#pragma once
#include <windows.h>
#include <vector>

struct FixtureDib {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<RGBQUAD> colors;   // the colour table
    std::vector<COLORREF> pixels;  // top row first

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * nWidth + x)]; }
};

// The 8- or 24-bit bottom-up bitmap resource of that name in this module; empty when missing.
FixtureDib LoadFixtureDib(LPCSTR lpszName);
