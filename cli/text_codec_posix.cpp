// Outside Windows the user's text is UTF-8: what is well-formed UTF-8 already (file names, text
// typed or converted before) stays, every other byte is read as Windows-1252 (titles).
#include <cstdint>

#include "cli/text_codec.h"
#include "cli/text_escape.h"

namespace {

// Windows-1252 from 0x80 to 0x9F; its five unassigned bytes map to the control characters of
// the same value, as Windows itself converts them, so that every byte converts and back.
const char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

struct Character {
    char32_t code;
    std::size_t length;  // of its bytes in the text
    bool utf8;           // a well-formed UTF-8 sequence (else one byte read as Windows-1252)
};

// The character at i: a well-formed UTF-8 sequence (no stray continuation bytes, no overlong
// forms, no surrogates), else the byte as Windows-1252.
Character CharacterAt(const std::string& text, std::size_t i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    const std::size_t length = byte < 0x80           ? 1
                               : (byte >> 5) == 0x6  ? 2
                               : (byte >> 4) == 0xE  ? 3
                               : (byte >> 3) == 0x1E ? 4
                                                     : 0;
    const Character single{byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte}, 1,
                           false};
    if (length == 0 || i + length > text.size()) return single;
    std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) return single;
        code = (code << 6) | (next & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return single;
    return {code, length, true};
}

std::string Converted(const std::string& text, bool escaped) {
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Character character = CharacterAt(text, i);
        if (escaped && IsEscapedControl(character.code)) {
            converted += EscapedByte(static_cast<unsigned char>(character.code));
        } else if (character.utf8) {
            converted.append(text, i, character.length);
        } else {
            AppendUtf8(converted, character.code);
        }
        i += character.length;
    }
    return converted;
}

}  // namespace

std::string UserText(const std::string& text) { return Converted(text, false); }

std::string ShownText(const std::string& text) { return Converted(text, true); }

std::string Utf8OfUserText(const std::string& text) { return text; }
