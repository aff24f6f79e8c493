// Zip names: CP437 and UTF-8 decoding.
#include <gtest/gtest.h>

#include "maplib/zip/zip_text.h"

namespace {

// Checks zip_text::Decode against a table that pairs raw name bytes and an encoding flag with the
// expected text. An empty optional as the expected text means that Decode must refuse the bytes
// instead of replacing the bad ones.
struct DecodeCase {
    const char* what;
    std::string bytes;
    // False reads the bytes as CP437, true as UTF-8.
    bool utf8;
    std::optional<std::u32string> text;
};

TEST(ZipText, DecodesCp437AndStrictUtf8) {
    // The bytes are built from C literals, which end at the first zero byte, so a case with a NUL
    // inside would need an explicit length.
    const DecodeCase cases[] = {
        {"ASCII either way", "Map 01.ini", false, U"Map 01.ini"},
        {"CP437 letters", "caf\x82 \x8E\x99\x9A", false, U"caf\u00E9 \u00C4\u00D6\u00DC"},
        {"CP437 box drawing and the last byte", "\xC9\xCD\xBB\xFF", false, U"\u2554\u2550\u2557\u00A0"},
        {"UTF-8, two to four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x97\xBA", true,
         U"caf\u00E9 \u20AC \U0001F5FA"},
        {"UTF-8 cut short", "caf\xC3", true, std::nullopt},
        {"UTF-8 continuation byte alone", "\xA9", true, std::nullopt},
        {"UTF-8 overlong slash", "\xC0\xAF", true, std::nullopt},
        {"UTF-8 surrogate", "\xED\xA0\x80", true, std::nullopt},
        {"UTF-8 above U+10FFFF", "\xF4\x90\x80\x80", true, std::nullopt},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zip_text::Decode(c.bytes, c.utf8), c.text);
    }
}

}  // namespace
