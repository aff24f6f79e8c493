// libFuzzer target for the bitmap header arithmetic: every input is taken both as a BMP file and
// as a packed DIB. An accepted header is checked against a wide recomputation, then the block is
// filled and read the way the loader and the drawing code do, so that AddressSanitizer sees any
// access outside it.
#include "skin/bmp_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

volatile unsigned g_sink;

void Require(bool bCondition) {
    if (!bCondition) abort();
}

// The layout must say what a 128-bit recomputation says, and stay within every limit.
void CheckLayout(const BmpHeaderFields& header, const BmpContainer& container, const BmpLayout& layout) {
    using Wide = unsigned __int128;
    const Wide nRows = header.biHeight < 0 ? Wide(-(int64_t)header.biHeight) : Wide(header.biHeight);
    const Wide nRowBytes = (Wide(header.biBitCount) * Wide(header.biWidth) + 31) / 32 * 4;
    const Wide nMaxColors = header.biBitCount == 24 ? 256 : Wide(1) << header.biBitCount;
    Require(header.biWidth > 0 && nRows > 0 && header.biCompression == 0);
    Require(layout.nRows == nRows && layout.nRowBytes == nRowBytes);
    Require(layout.nColors <= nMaxColors);
    Require(layout.nImageSize >= nRowBytes * nRows);
    Require(layout.nColorTableOffset == header.biSize && header.biSize >= kBmpInfoHeaderSize);
    Require(layout.nBitsOffset == Wide(header.biSize) + 4 * Wide(layout.nColors));
    Require(layout.nBlockSize == Wide(layout.nBitsOffset) + layout.nImageSize);
    Require(layout.nBlockSize <= kBmpMaxBlockSize);
    if (container.bFile)
        Require(container.nOffBits == 0 ||
                (container.nOffBits >= kBmpFileHeaderSize + Wide(layout.nBitsOffset) &&
                 container.nOffBits <= container.nSize));
    else
        Require(container.nSize >= layout.nBlockSize);
}

// Reads what the palette builder and the bitmap maker read: the colour table and every row.
void ReadAsDrawing(const unsigned char* pBlock, const BmpLayout& layout) {
    unsigned sum = 0;
    for (uint32_t i = 0; i < layout.nColors; ++i) sum += pBlock[layout.nColorTableOffset + 4 * i + 2];
    const uint64_t nRowsSize = uint64_t(layout.nRowBytes) * layout.nRows;
    for (uint64_t i = 0; i < nRowsSize; i += 61) sum += pBlock[layout.nBitsOffset + i];
    if (nRowsSize != 0) sum += pBlock[layout.nBitsOffset + nRowsSize - 1];
    g_sink = sum;
}

// Copies what a short file holds and zeroes the rest, as the file reader does.
void CopyClamped(unsigned char* pTo, uint32_t nCount, const uint8_t* data, size_t size, uint64_t nFrom) {
    const uint64_t nAvailable = nFrom < size ? size - nFrom : 0;
    const uint64_t nCopied = std::min<uint64_t>(nCount, nAvailable);
    if (nCopied != 0) memcpy(pTo, data + nFrom, nCopied);
    memset(pTo + nCopied, 0, nCount - nCopied);
}

void FuzzAsFile(const uint8_t* data, size_t size) {
    if (size < kBmpFileHeaderSize + kBmpInfoHeaderSize || (data[0] | data[1] << 8) != kBmpSignature) return;
    const uint32_t nOffBits = data[10] | data[11] << 8 | data[12] << 16 | uint32_t(data[13]) << 24;
    const BmpHeaderFields header = ParseBmpHeaderFields(data + kBmpFileHeaderSize);
    const BmpContainer container = {true, nOffBits, size};
    BmpLayout layout;
    if (!ComputeBmpLayout(header, container, layout)) return;
    CheckLayout(header, container, layout);

    std::vector<unsigned char> block(layout.nBlockSize);
    memcpy(block.data(), data + kBmpFileHeaderSize, kBmpInfoHeaderSize);
    memset(block.data() + kBmpInfoHeaderSize, 0, layout.nColorTableOffset - kBmpInfoHeaderSize);
    const uint64_t nTableAt = kBmpFileHeaderSize + kBmpInfoHeaderSize;
    CopyClamped(block.data() + layout.nColorTableOffset, 4 * layout.nColors, data, size, nTableAt);
    const uint64_t nBitsAt = nOffBits != 0 ? nOffBits : nTableAt + 4 * uint64_t(layout.nColors);
    CopyClamped(block.data() + layout.nBitsOffset, layout.nImageSize, data, size, nBitsAt);
    ReadAsDrawing(block.data(), layout);
}

void FuzzAsPackedDib(const uint8_t* data, size_t size) {
    if (size < kBmpInfoHeaderSize) return;
    const BmpHeaderFields header = ParseBmpHeaderFields(data);
    const BmpContainer container = {false, 0, size};
    BmpLayout layout;
    if (!ComputeBmpLayout(header, container, layout)) return;
    CheckLayout(header, container, layout);
    ReadAsDrawing(data, layout);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzAsFile(data, size);
    FuzzAsPackedDib(data, size);
    return 0;
}
