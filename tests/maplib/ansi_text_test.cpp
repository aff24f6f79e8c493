// The conversion of names to the system's ANSI code page.
#include <gtest/gtest.h>

#include "maplib/platform/ansi_text.h"

namespace {

struct AnsiCase {
    const char* what;
    std::u32string text;
    std::optional<std::string> ansi;
};

// Windows-1252 natively; under Wine the system's ANSI code page, which is Windows-1252 too.
TEST(AnsiText, ConvertsOnlyWhatTheAnsiCodePageHolds) {
    const AnsiCase cases[] = {
        {"ASCII", U"desert_v1.0", "desert_v1.0"},
        {"Latin-1 letters", U"caf\u00E9 \u00FF", "caf\xE9 \xFF"},
        {"the euro sign and typographic quotes", U"\u20AC\u201C\u201D", "\x80\x93\x94"},
        {"Japanese", U"\u65E5\u672C", std::nullopt},
        {"box drawing has no best-fit stand-in", U"\u2554", std::nullopt},
        {"Greek alpha is not a", U"\u03B1", std::nullopt},
    };
    for (const AnsiCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::ToAnsi(c.text), c.ansi);
    }
    EXPECT_EQ(platform::ToAnsiForDisplay(U"map\u65E5\u00E9"), "map?\xE9");
}

}  // namespace
