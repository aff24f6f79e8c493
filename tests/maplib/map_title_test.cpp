// A map's title found in a file's pieces however they fall, as the catalogue reads it from the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "maplib/map_catalog.h"
#include "maplib/map_title.h"
#include "tests/maplib/test_support.h"

namespace {

// Each case is read twice over, from a file by MapCatalog and from memory in pieces, and both must
// give the same title. A title of nullopt means that none is found.
struct PiecesCase {
    const char* what;
    std::string contents;
    std::optional<std::string> title;
};

// Feeds the reader until it is done or the contents end. The last piece is cut to what remains: 11
// bytes in pieces of 3 go in as 3, 3, 3 and 2, unless the reader finishes sooner. The piece size
// must not be 0, or the loop would not advance.
std::optional<std::string> TitleInPieces(const std::string& contents, std::size_t piece) {
    TitleReader reader;
    for (std::size_t at = 0; at < contents.size() && !reader.Done(); at += piece)
        reader.Take(contents.data() + at, std::min(piece, contents.size() - at));
    return reader.Title();
}

TEST(TitleReader, FindsWhatTheFileReadGivesInPiecesOfAnySize) {
    const std::size_t limit = TitleReader::kReadLimit;
    // The limit cases turn on where "Name=" falls. With limit - 6 filler bytes and a line feed,
    // the five-byte key ends exactly at the limit and its value still counts, though it lies
    // beyond. With limit - 3 the key starts two bytes before the limit and is not found.
    const PiecesCase cases[] = {
        {"a plain title", "[Basic]\r\nName=Twin Rivers\r\nPlayers=4\r\n", "Twin Rivers"},
        {"last line without line feed", "x\nName=Last", "Last"},
        {"no key", "[Basic]\nPlayers=4\n", std::nullopt},
        {"a long title, cut", "Name=" + std::string(9000, 't') + "\n", std::string(4096, 't')},
        {"key ending at the read limit", std::string(limit - 6, 'x') + "\nName=In\n", "In"},
        {"key starting at the read limit", std::string(limit - 1, 'x') + "\nName=Out\n", std::nullopt},
        {"key across the read limit", std::string(limit - 3, 'x') + "\nName=Out\n", std::nullopt},
    };
    TempDir dir;
    for (const PiecesCase& c : cases) {
        WriteFile(dir / "map.ini", c.contents);
        ASSERT_EQ(MapCatalog::ReadTitle(dir / "map.ini"), c.title) << c.what << ", read from the file";
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, std::size_t{65536},
                                        std::size_t{100000}, c.contents.size() + 1}) {
            if (piece == 1 && c.contents.size() > 100000) continue;  // a byte at a time is slow here
            EXPECT_EQ(TitleInPieces(c.contents, piece), c.title) << c.what << ", pieces of " << piece;
        }
    }
}

}  // namespace
