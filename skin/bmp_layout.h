// Header arithmetic of a device-independent bitmap: checks a header's values and says where its
// colour table and pixel bits lie in the packed block. No Windows types, so it is fuzzed natively.
#pragma once
#include <cstdint>

// The BITMAPINFOHEADER fields that the loader reads, as they stand in the file or resource.
struct BmpHeaderFields {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;  // negative: a top-down bitmap of that many rows
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;  // 0: computed from the rows
    uint32_t biClrUsed;    // 0: the bit count's full table
};

// What holds the header: a BMP file (whose bfOffBits may place the bits) or a packed DIB already
// in memory (a bitmap resource), which must hold the whole block.
struct BmpContainer {
    bool bFile;
    uint32_t nOffBits;  // the file's bfOffBits; 0 when the bits follow the colour table
    uint64_t nSize;     // the file's size in bytes, or the packed DIB's
};

// The packed block: header (biSize bytes), colour table, pixel bits.
struct BmpLayout {
    uint32_t nColors;            // colour-table entries
    uint32_t nRowBytes;          // one row of pixels, padded to whole 32-bit words
    uint32_t nRows;              // the height's magnitude
    uint32_t nImageSize;         // biSizeImage, or the rows' size when that is 0
    uint32_t nColorTableOffset;  // = biSize
    uint32_t nBitsOffset;        // colour table offset + 4 x colours
    uint32_t nBlockSize;         // bits offset + image size
};

const uint32_t kBmpFileHeaderSize = 14;
const uint32_t kBmpInfoHeaderSize = 40;
const uint16_t kBmpSignature = 0x4D42;  // "BM" in file order
const int32_t kBmpMaxDimension = 32767;
const uint64_t kBmpMaxBlockSize = 64u << 20;  // 64 MiB

// The layout of a bitmap with this header in this container, or false when the values don't add
// up: a header shorter than 40 bytes (the 12-byte core header among them), a width of 0 or less,
// a height of 0 or INT32_MIN, a side above 32,767, a bit count other than 1, 4, 8, 16 or 24, any
// compression, more colours than the bit count allows (256 for 24 bits), a biSizeImage smaller
// than the rows need, a block above 64 MiB; for a file, a bfOffBits inside the headers or the
// colour table or beyond the end of the file; for a packed DIB, fewer bytes than the block.
bool ComputeBmpLayout(const BmpHeaderFields& header, const BmpContainer& container, BmpLayout& layout);

// The fields of the 40 little-endian bytes at p.
BmpHeaderFields ParseBmpHeaderFields(const unsigned char* p);
