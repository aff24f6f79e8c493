// Crafted BMP files for the loader's tests: a well-formed file by default, and every field open
// to be spoiled.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

struct BmpFileShape {
    uint16_t bfType = 0x4D42;
    int32_t biWidth = 4;
    int32_t biHeight = 2;
    uint32_t biSize = 40;
    uint16_t biBitCount = 8;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    uint32_t biClrUsed = 0;
    int nTableEntries = -1;       // written colour entries; -1: what the header implies
    uint32_t nGapBeforeBits = 0;  // bytes of 0xEE between the colour table and the bits
    bool bOffBitsZero = false;    // bfOffBits 0 instead of the bits' real offset
    int64_t nOffBits = -1;        // an explicit bfOffBits
    int64_t nBitsBytes = -1;      // bytes of bits written; -1: the rows' size
    int64_t nTotalSize = -1;      // cut the file to this many bytes
};

// Colour entry i of a crafted table, and byte i of crafted bits.
RGBQUAD CraftedColor(int i);
BYTE CraftedBitsByte(size_t i);

std::vector<BYTE> BuildBmpFile(const BmpFileShape& shape);
// The colour entries and the bits' size that a crafted file's header implies (the loader's rule).
int ImpliedColors(const BmpFileShape& shape);
uint32_t RowsSize(const BmpFileShape& shape);

// A file in the temporary folder, deleted with the object.
class TempFile {
public:
    explicit TempFile(const std::vector<BYTE>& bytes);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};
