// Outside Windows the user's text is UTF-8: titles are converted from Windows-1252; file names
// are kept when they are UTF-8 already, else read as Windows-1252 too.
#include "cli/text_codec.h"

#include "maplib/names/text_codes.h"

namespace {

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

}  // namespace

std::string UserTextOfAnsi(const std::string& ansi) {
    std::string text;
    text.reserve(ansi.size());
    for (const char c : ansi) {
        AppendUtf8(text, text_codes::CodePointOfCp1252(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string UserTextOfFileName(const std::string& name) {
    return text_codes::IsUtf8(name) ? name : UserTextOfAnsi(name);
}

std::string Utf8OfUserText(const std::string& text) { return text; }
