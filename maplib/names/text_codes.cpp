// The Windows-1252 table for bytes 0x80 to 0x9F, a strict UTF-8 decoder and ASCII letter case.
#include "maplib/names/text_codes.h"

#include <algorithm>

namespace text_codes {

namespace {

// Windows-1252 from 0x80 to 0x9F; its five unassigned bytes hold the control character of the
// same value. Every assigned one is above U+00FF.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string text) {
    // The lambda picks the char overload; the bare name would be ambiguous to std::transform.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return LowerAscii(c); });
    return text;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Sizes come first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    // The size test keeps the subtraction from wrapping; an empty suffix matches any text.
    return text.size() >= suffix.size() &&
           EqualIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

char32_t CodePointOfCp1252(unsigned char byte) {
    // Only 0x80 to 0x9F need the table: 0x80 gives U+20AC. Every other byte is its own code point.
    return byte >= 0x80 && byte < 0xA0 ? char32_t{kCp1252High[byte - 0x80]} : char32_t{byte};
}

std::optional<char> Cp1252OfCodePoint(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(static_cast<unsigned char>(c));
    for (unsigned i = 0; i < 32; ++i) {
        // Entries up to 0xFF are the unassigned bytes' placeholders and are passed over, so U+0081
        // gives nothing, while U+20AC gives 0x80.
        if (kCp1252High[i] > 0xFF && kCp1252High[i] == c) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// The lead byte sets the length, the first value bits and the smallest value that length may
// carry. Position i must be within the bytes.
Utf8Sequence Utf8SequenceAt(std::string_view bytes, std::size_t i) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t value = 0, minimum = 0;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        // A continuation byte, 0x80 to 0xBF, or a byte from 0xF8 up cannot begin a sequence.
        return {};
    }
    // A sequence cut off by the end of the bytes is refused before the loop could read past it.
    if (length > bytes.size() - i) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return {};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3Fu);
    }
    // Refuses C0 80, an overlong zero; ED A0 80, the surrogate U+D800; and F4 90 80 80, which is
    // 0x110000.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {length, value};
}

std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Sequence sequence = Utf8SequenceAt(bytes, i);
        // One bad sequence discards the whole text. Length 0 must also leave the loop here, since
        // i would no longer advance.
        if (sequence.length == 0) return std::nullopt;
        text.push_back(sequence.code);
        i += sequence.length;
    }
    return text;
}

// Accepts what DecodeUtf8 accepts, but builds no text; empty input counts as UTF-8.
bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;  // ASCII, nearly every byte of a name or title
            continue;
        }
        const std::size_t length = Utf8SequenceAt(bytes, i).length;
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace text_codes
