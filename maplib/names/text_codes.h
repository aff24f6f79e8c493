// The character codes names come in: ASCII letter case, the Windows-1252 code page and UTF-8.
// Pure functions, no system call: the platform, the zip reader and the command line share them.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text_codes {

char LowerAscii(char c);
std::string LowerAscii(std::string text);
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);

// The code point of a Windows-1252 byte; its five unassigned bytes give the control characters
// of the same value, as Windows itself converts them, so that every byte converts and back.
char32_t CodePointOfCp1252(unsigned char byte);
// The Windows-1252 byte of a code point; nothing when the code page defines no such character.
std::optional<char> Cp1252OfCodePoint(char32_t c);

// The well-formed UTF-8 sequence that begins at position i of the bytes: its length and code point;
// length 0 when the bytes there are not one.
struct Utf8Sequence {
    std::size_t length = 0;
    char32_t code = 0;
};
Utf8Sequence Utf8SequenceAt(std::string_view bytes, std::size_t i);

// The code points of well-formed UTF-8; nothing for stray continuation bytes, overlong forms,
// surrogates and values above U+10FFFF.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes);
bool IsUtf8(std::string_view bytes);

}  // namespace text_codes
