// DecodeDib and CreateDeviceBitmap, through 32-bit top-down DIBs.
#include "skin/dib_pixels.h"

#include <cstdlib>

namespace {

// The negative height puts the top row first, and 32-bit rows need no padding, so the pixels form
// one gapless array of nWidth x nHeight values. DecodeDib's copy and CreateDeviceBitmap both count
// on that.
BITMAPINFO TopDown32(int nWidth, int nHeight) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = -nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

bool DecodeDib(const BITMAPINFO* pInfo, const BYTE* pBits, PixelImage& image) {
    const int nWidth = pInfo->bmiHeader.biWidth;
    const int nHeight = std::abs(pInfo->bmiHeader.biHeight);
    if (nWidth <= 0 || nHeight <= 0) return false;
    const BITMAPINFO target = TopDown32(nWidth, nHeight);
    void* pTargetBits = nullptr;
    HBITMAP hSection = ::CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &pTargetBits, nullptr, 0);
    if (hSection == nullptr) return false;
    bool bDone = false;
    if (HDC hMemDC = ::CreateCompatibleDC(nullptr)) {
        const HGDIOBJ hOld = ::SelectObject(hMemDC, hSection);
        // GDI looks up the colour table and converts the bit depth here; anything short of nHeight
        // rows set counts as failure and leaves image untouched.
        bDone = ::SetDIBitsToDevice(hMemDC, 0, 0, nWidth, nHeight, 0, 0, 0, nHeight, pBits, pInfo,
                                    DIB_RGB_COLORS) == nHeight;
        ::GdiFlush();
        ::SelectObject(hMemDC, hOld);
        ::DeleteDC(hMemDC);
    }
    if (bDone) {
        // The section's memory may be read directly only because GdiFlush has finished the batched
        // drawing.
        const auto* pSource = static_cast<const uint32_t*>(pTargetBits);
        image.nWidth = nWidth;
        image.nHeight = nHeight;
        image.pixels.assign(pSource, pSource + static_cast<size_t>(nWidth) * nHeight);
        // The top byte carries no colour, so it is cleared: 0xFF102030 becomes 0x00102030.
        for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
    }
    ::DeleteObject(hSection);
    return bDone;
}

// image.pixels must hold nWidth x nHeight values, since only the two dimensions are checked.
HBITMAP CreateDeviceBitmap(HDC hDC, const PixelImage& image) {
    if (image.nWidth <= 0 || image.nHeight <= 0) return nullptr;
    const BITMAPINFO info = TopDown32(image.nWidth, image.nHeight);
    return ::CreateDIBitmap(hDC, &info.bmiHeader, CBM_INIT, image.pixels.data(), &info, DIB_RGB_COLORS);
}
