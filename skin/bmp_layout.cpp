// Header arithmetic of a device-independent bitmap, all of it in 64 bits.
#include "skin/bmp_layout.h"

namespace {

// Entries the colour table may have, and has when biClrUsed is 0; 0 for an unknown bit count.
struct ColorTableRule {
    // An nMax of 0 marks a bit count that ComputeBmpLayout refuses.
    uint64_t nMax;
    uint64_t nDefault;
};

ColorTableRule ColorTableRuleFor(uint16_t nBitCount) {
    switch (nBitCount) {
    case 1: return {2, 2};
    case 4: return {16, 16};
    case 8: return {256, 256};
    case 16: return {65536, 65536};
    // At 24 bits the pixels hold their colours themselves, so a table is optional: up to 256
    // entries if declared, none by default.
    case 24: return {256, 0};
    default: return {0, 0};
    }
}

// Assembling single bytes works at any alignment and byte order; the casts come before the shifts
// so that a high top byte does not reach a sign bit.
uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool ComputeBmpLayout(const BmpHeaderFields& header, const BmpContainer& container, BmpLayout& layout) {
    if (header.biSize < kBmpInfoHeaderSize) return false;
    if (header.biWidth <= 0 || header.biWidth > kBmpMaxDimension) return false;
    if (header.biHeight == 0 || header.biHeight == INT32_MIN) return false;
    // A negative height marks rows stored top-down; only its magnitude counts here, so -5 gives 5
    // rows.
    const int64_t nRows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    if (nRows > kBmpMaxDimension) return false;
    const ColorTableRule rule = ColorTableRuleFor(header.biBitCount);
    if (rule.nMax == 0 || header.biCompression != 0) return false;
    if (header.biClrUsed > rule.nMax) return false;
    const uint64_t nColors = header.biClrUsed != 0 ? header.biClrUsed : rule.nDefault;

    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is 3,
    // so the row takes 12 bytes.
    const uint64_t nRowBytes =
        (static_cast<uint64_t>(header.biBitCount) * static_cast<uint64_t>(header.biWidth) + 31) / 32 * 4;
    const uint64_t nRowsSize = nRowBytes * static_cast<uint64_t>(nRows);
    // A declared image size may exceed the rows and is then kept, but never fall short of them; 0
    // means it is computed.
    if (header.biSizeImage != 0 && header.biSizeImage < nRowsSize) return false;
    const uint64_t nImageSize = header.biSizeImage != 0 ? header.biSizeImage : nRowsSize;

    // Every term is below 2^36, so the 64-bit sums are exact; the block limit keeps every size
    // and offset of the layout within 32 bits.
    const uint64_t nBitsOffset = static_cast<uint64_t>(header.biSize) + 4 * nColors;
    const uint64_t nBlockSize = nBitsOffset + nImageSize;
    if (nBlockSize > kBmpMaxBlockSize) return false;

    if (container.bFile) {
        // In a file the pixels may start after a gap, but not inside the headers or table, nor
        // past the end; an offset of 0 skips this test.
        const uint64_t nTableEnd = kBmpFileHeaderSize + nBitsOffset;
        if (container.nOffBits != 0 &&
            (container.nOffBits < nTableEnd || container.nOffBits > container.nSize))
            return false;
    } else if (container.nSize < nBlockSize) {
        return false;
    }

    // The layout is written only after every check has passed, so a refused header leaves it
    // untouched.
    layout.nColors = static_cast<uint32_t>(nColors);
    layout.nRowBytes = static_cast<uint32_t>(nRowBytes);
    layout.nRows = static_cast<uint32_t>(nRows);
    layout.nImageSize = static_cast<uint32_t>(nImageSize);
    layout.nColorTableOffset = header.biSize;
    layout.nBitsOffset = static_cast<uint32_t>(nBitsOffset);
    layout.nBlockSize = static_cast<uint32_t>(nBlockSize);
    return true;
}

// No length is passed, so the caller must supply at least 36 readable bytes: the last field read
// covers offsets 32 to 35.
BmpHeaderFields ParseBmpHeaderFields(const unsigned char* p) {
    BmpHeaderFields header;
    header.biSize = ReadLe32(p);
    header.biWidth = static_cast<int32_t>(ReadLe32(p + 4));
    header.biHeight = static_cast<int32_t>(ReadLe32(p + 8));
    header.biBitCount = static_cast<uint16_t>(p[14] | p[15] << 8);
    header.biCompression = ReadLe32(p + 16);
    header.biSizeImage = ReadLe32(p + 20);
    header.biClrUsed = ReadLe32(p + 32);
    return header;
}
