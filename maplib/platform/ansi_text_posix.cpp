// The ANSI code page outside Windows: Windows-1252, the code page of Western European Windows.
#include "maplib/zip/zip_text.h"

namespace zip_text {

namespace {

// Bytes 0x80 to 0x9F; 0 where Windows-1252 defines no character.
const char16_t kCp1252Controls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<char> ToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(static_cast<unsigned char>(c));
    for (unsigned i = 0; i < 32; ++i) {
        if (kCp1252Controls[i] != 0 && kCp1252Controls[i] == c) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ToAnsi(const std::u32string& text) {
    std::string converted;
    converted.reserve(text.size());
    for (const char32_t c : text) {
        const auto byte = ToCp1252(c);
        if (!byte) return std::nullopt;
        converted.push_back(*byte);
    }
    return converted;
}

}  // namespace zip_text
