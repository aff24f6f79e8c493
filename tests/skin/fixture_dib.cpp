// Decoding of the test bitmaps (8 bits with a colour table, or 24 bits; bottom-up).
#include "fixture_dib.h"

// Finds the named bitmap resource, reads its header and colour table and turns its rows into
// COLORREFs, top row first. A name that is not found gives the empty FixtureDib, with no pixels
// and zero size.
FixtureDib LoadFixtureDib(LPCSTR lpszName) {
    FixtureDib dib;
    HMODULE hModule = GetModuleHandleA(nullptr);
    HRSRC hFound = FindResourceA(hModule, lpszName, RT_BITMAP);
    HGLOBAL hLoaded = hFound != nullptr ? LoadResource(hModule, hFound) : nullptr;
    const auto* pData = hLoaded != nullptr ? static_cast<const BYTE*>(LockResource(hLoaded)) : nullptr;
    if (pData == nullptr) return dib;
    const auto* pHeader = reinterpret_cast<const BITMAPINFOHEADER*>(pData);
    const int nBits = pHeader->biBitCount;
    const int nColors = pHeader->biClrUsed != 0 ? static_cast<int>(pHeader->biClrUsed) : nBits == 8 ? 256 : 0;
    // A bitmap resource has no file header: the colour table follows the info header directly, and
    // the bits follow the table.
    const auto* pTable = reinterpret_cast<const RGBQUAD*>(pData + pHeader->biSize);
    dib.colors.assign(pTable, pTable + nColors);
    dib.nWidth = pHeader->biWidth;
    dib.nHeight = pHeader->biHeight;
    const BYTE* pBits = pData + pHeader->biSize + 4 * nColors;
    // Rows are padded to 4 bytes: 58 pixels of 8 bits take (464 + 31) / 32 * 4 = 60.
    const int nRowBytes = (nBits * dib.nWidth + 31) / 32 * 4;
    for (int y = 0; y < dib.nHeight; ++y) {
        // The bottom row is stored first, so y = 0 reads the last one.
        const BYTE* pRow = pBits + (dib.nHeight - 1 - y) * nRowBytes;
        for (int x = 0; x < dib.nWidth; ++x) {
            if (nBits == 24) {
                const BYTE* p = pRow + 3 * x;
                // The bytes of a pixel are stored blue, green, red.
                dib.pixels.push_back(RGB(p[2], p[1], p[0]));
            } else {
                const RGBQUAD& c = dib.colors[pRow[x]];
                dib.pixels.push_back(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
            }
        }
    }
    return dib;
}
