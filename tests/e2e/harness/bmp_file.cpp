// Reading and writing uncompressed .bmp files, top row first in memory.
#include "tests/e2e/harness/bmp_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace e2e {
namespace {

// Converts between .bmp files and an Image of COLORREF pixels. Loading reads the whole file, takes
// the header fields at fixed offsets and accepts 8-bit files, whose pixels go through the colour
// table, and 24-bit ones, which hold the colours directly. Saving writes 24-bit rows, bottom row
// first. Files store blue first while COLORREF keeps red in its low byte, so both directions
// reorder the channels.
COLORREF FromBgr(BYTE blue, BYTE green, BYTE red) { return RGB(red, green, blue); }

// Copies the bytes because an offset such as 10 need not be aligned for T; a value that would run
// past the end reads as zero.
template <class T>
T ReadAt(const std::vector<BYTE>& bytes, size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size()) memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

}  // namespace

std::optional<Image> LoadBmpFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(file), {}};
    // 54 is the 14-byte file header plus a 40-byte info header, so the fixed offsets below lie
    // inside the data.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const auto dataOffset = ReadAt<DWORD>(bytes, 10);
    const auto headerSize = ReadAt<DWORD>(bytes, 14);
    const auto width = ReadAt<LONG>(bytes, 18);
    const auto rawHeight = ReadAt<LONG>(bytes, 22);
    const auto bitCount = ReadAt<WORD>(bytes, 28);
    const auto compression = ReadAt<DWORD>(bytes, 30);
    auto colorsUsed = ReadAt<DWORD>(bytes, 46);
    if (compression != BI_RGB || (bitCount != 8 && bitCount != 24) || width <= 0) return std::nullopt;
    // Zero in this field means the full table of 256 colours.
    if (bitCount == 8 && colorsUsed == 0) colorsUsed = 256;
    // A negative height marks rows stored from the top down.
    const bool bottomUp = rawHeight > 0;
    const LONG height = bottomUp ? rawHeight : -rawHeight;
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
    // 12 bytes for 9 of colour.
    const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    if (dataOffset + stride * height > bytes.size()) return std::nullopt;
    const size_t table = 14 + headerSize;

    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (LONG y = 0; y < height; ++y) {
        const BYTE* row = bytes.data() + dataOffset + stride * (bottomUp ? height - 1 - y : y);
        for (LONG x = 0; x < width; ++x) {
            const BYTE* bgr = row + x * 3;
            if (bitCount == 8) {
                // An index beyond the table refuses the whole file.
                if (row[x] >= colorsUsed) return std::nullopt;
                // Table entries take four bytes: blue, green, red and one unused.
                bgr = bytes.data() + table + row[x] * 4;
            }
            image.pixels[static_cast<size_t>(y) * width + x] = FromBgr(bgr[0], bgr[1], bgr[2]);
        }
    }
    return image;
}

bool SaveBmpFile(const Image& image, const std::string& path) {
    const size_t stride = ((static_cast<size_t>(image.width) * 24 + 31) / 32) * 4;
    const DWORD dataSize = static_cast<DWORD>(stride * image.height);
    BITMAPFILEHEADER fileHeader = {};
    // Stored low byte first, this gives the letters BM that the loader checks.
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    fileHeader.bfSize = fileHeader.bfOffBits + dataSize;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = image.width;
    info.biHeight = image.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = dataSize;
    // The zero fill also sets the padding at the end of each row.
    std::vector<BYTE> data(dataSize, 0);
    for (int y = 0; y < image.height; ++y) {
        // The positive height in the header means bottom-up, so image row 0 goes last.
        BYTE* row = data.data() + stride * (image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            const COLORREF color = image.At(x, y);
            row[x * 3] = GetBValue(color);
            row[x * 3 + 1] = GetGValue(color);
            row[x * 3 + 2] = GetRValue(color);
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
    file.write(reinterpret_cast<const char*>(&info), sizeof info);
    file.write(reinterpret_cast<const char*>(data.data()), data.size());
    return static_cast<bool>(file);
}

}  // namespace e2e
