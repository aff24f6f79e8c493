// BuildBmpFile and TempFile.
#include "bmp_file_builder.h"

#include <cstring>

namespace {

// Turns a BmpFileShape into the bytes of a BMP file and puts such bytes on disk for a loader to
// open. The body (info header, colour table, gap, bits) is built first, because the file header in
// front of it needs the body's size and the place where the bits begin. Colours and bits come from
// fixed formulas of their index, so a test can work out the expected value without reading the
// file.
void Append(std::vector<BYTE>& bytes, const void* p, size_t n) {
    const auto* pBytes = static_cast<const BYTE*>(p);
    bytes.insert(bytes.end(), pBytes, pBytes + n);
}

}  // namespace

RGBQUAD CraftedColor(int i) {
    // The members are in RGBQUAD order: blue, green, red, reserved. The casts keep the low byte,
    // so entry 100 is blue 44 (300 - 256), green 245 (501 - 256) and red 155.
    return RGBQUAD{static_cast<BYTE>(i * 3), static_cast<BYTE>(i * 5 + 1), static_cast<BYTE>(255 - i), 0};
}

// As 7 is odd, the values repeat only after 256 bytes, so bits read from a slightly wrong offset
// do not match.
BYTE CraftedBitsByte(size_t i) { return static_cast<BYTE>(i * 7 + 3); }

int ImpliedColors(const BmpFileShape& shape) {
    // A stated count wins at every depth, 24 bits included. With 0, 8 bits imply 1 << 8 = 256
    // entries.
    if (shape.biClrUsed != 0) return static_cast<int>(shape.biClrUsed);
    return shape.biBitCount == 24 ? 0 : 1 << shape.biBitCount;
}

uint32_t RowsSize(const BmpFileShape& shape) {
    const uint32_t nRows = static_cast<uint32_t>(shape.biHeight < 0 ? -shape.biHeight : shape.biHeight);
    // Rows are padded to 4 bytes: 5 pixels of 8 bits give (40 + 31) / 32 * 4 = 8 bytes.
    return (shape.biBitCount * static_cast<uint32_t>(shape.biWidth) + 31) / 32 * 4 * nRows;
}

std::vector<BYTE> BuildBmpFile(const BmpFileShape& shape) {
    BITMAPINFOHEADER header = {};
    header.biSize = shape.biSize;
    header.biWidth = shape.biWidth;
    header.biHeight = shape.biHeight;
    header.biPlanes = 1;
    header.biBitCount = shape.biBitCount;
    header.biCompression = shape.biCompression;
    header.biSizeImage = shape.biSizeImage;
    header.biClrUsed = shape.biClrUsed;

    const int nEntries = shape.nTableEntries >= 0 ? shape.nTableEntries : ImpliedColors(shape);
    std::vector<BYTE> body;
    Append(body, &header, sizeof header);
    // A biSize under 40 or over 4096 is still stated in the header, but 40 bytes are written for
    // it.
    if (shape.biSize > sizeof header && shape.biSize <= 4096)  // longer headers are padded with zeros
        body.resize(shape.biSize, 0);
    for (int i = 0; i < nEntries; ++i) {
        const RGBQUAD color = CraftedColor(i);
        Append(body, &color, sizeof color);
    }
    body.insert(body.end(), shape.nGapBeforeBits, 0xEE);
    // Offsets count from the start of the file, hence the 14 bytes of file header. The default
    // shape gives 14 + 40 + 256 * 4 = 1078.
    const uint32_t nBitsAt = 14 + static_cast<uint32_t>(body.size());
    const size_t nBits = shape.nBitsBytes >= 0 ? static_cast<size_t>(shape.nBitsBytes) : RowsSize(shape);
    for (size_t i = 0; i < nBits; ++i) body.push_back(CraftedBitsByte(i));

    std::vector<BYTE> file;
    // Taken before the cut below, so a shortened file still states its full length.
    const uint32_t nFileSize = 14 + static_cast<uint32_t>(body.size());
    // An explicit offset wins over bOffBitsZero.
    const uint32_t nOffBits = shape.nOffBits >= 0  ? static_cast<uint32_t>(shape.nOffBits)
                              : shape.bOffBitsZero ? 0
                                                   : nBitsAt;
    const uint16_t nReserved = 0;
    // The fields go in one by one, so no struct padding gets into the 14 bytes.
    Append(file, &shape.bfType, 2);
    Append(file, &nFileSize, 4);
    Append(file, &nReserved, 2);
    Append(file, &nReserved, 2);
    Append(file, &nOffBits, 4);
    file.insert(file.end(), body.begin(), body.end());
    // This can only shorten: a total at or above the real size changes nothing.
    if (shape.nTotalSize >= 0 && static_cast<size_t>(shape.nTotalSize) < file.size())
        file.resize(static_cast<size_t>(shape.nTotalSize));
    return file;
}

TempFile::TempFile(const std::vector<BYTE>& bytes) {
    char szFolder[MAX_PATH];
    char szPath[MAX_PATH];
    GetTempPathA(sizeof szFolder, szFolder);
    // With 0 as the number, Windows picks a unique name and creates the empty file, which
    // CREATE_ALWAYS then opens over.
    GetTempFileNameA(szFolder, "bmp", 0, szPath);
    m_strPath = szPath;
    HANDLE hFile =
        CreateFileA(szPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return;
    DWORD nWritten = 0;
    WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr);
    CloseHandle(hFile);
}

TempFile::~TempFile() { DeleteFileA(m_strPath.c_str()); }
