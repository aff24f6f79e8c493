// Escaping control characters; bytes below 0x20 and 0x7F are single characters in UTF-8 and in
// every ANSI code page, so a name can be escaped before its conversion.
#include "cli/text_escape.h"

std::string EscapedByte(unsigned char byte) {
    const char digits[] = "0123456789abcdef";
    return {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
}

bool IsEscapedControl(char32_t character) {
    if (character == '\n') return false;
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            line += EscapedByte(byte);
        } else {
            line += c;
        }
    }
    return line;
}
