// Outside Windows the user's text is UTF-8: what is well-formed UTF-8 already (file names, text
// typed or converted before) stays, every other byte is read as Windows-1252 (titles).
#include "cli/text_codec.h"

#include "cli/text_escape.h"
#include "maplib/names/text_codes.h"

namespace {

// Produces UTF-8 from mixed text in one pass, copying well-formed sequences and sending other
// bytes through AppendUtf8. UserText and ShownText share that pass and differ only in the flag
// that escapes control characters. The control check sees the decoded character, so it works alike
// for both kinds of input.
void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes suffice, as Windows-1252 has nothing above U+FFFF: its euro sign, U+20AC,
        // becomes E2 82 AC.
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Converted(const std::string& text, bool escaped) {
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        text_codes::Utf8Sequence character = text_codes::Utf8SequenceAt(text, i);
        const bool utf8 = character.length != 0;
        // A length of 1 keeps the loop moving past a byte that starts no sequence.
        if (!utf8) character = {1, text_codes::CodePointOfCp1252(static_cast<unsigned char>(text[i]))};
        if (escaped && IsEscapedControl(character.code)) {
            // Escaped controls end at U+009F, so the cast loses nothing: the two bytes C2 9B come
            // out as "\x9b".
            converted += EscapedByte(static_cast<unsigned char>(character.code));
        } else if (utf8) {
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
