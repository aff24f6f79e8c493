// The catalogue: base names, titles from .ini files, and scans of whole map folders.
#include <gtest/gtest.h>

#include <algorithm>

#include "maplib/map_catalog.h"
#include "maplib/names/map_names.h"
#include "maplib/platform/platform.h"
#include "tests/maplib/test_support.h"

namespace {

// Checks how a map's file name and the text of its .ini file become the line a catalogue shows.
// Base names are compared as plain strings, titles by writing one .ini into a temporary folder and
// reading it back, and scans by filling a whole folder and comparing the list with a table. The
// scan's order is whatever the file system gives, so the expected list is built by walking the
// same folder, not by sorting. Titles are tested most closely where a key, a line end or a limit
// meets the end of a read.
struct BaseNameCase {
    const char* fileName;
    const char* baseName;
};

TEST(MapCatalogBaseName, CutsLowerCasesAndKeepsPunctuation) {
    // Three rules show here: letters become lower case, the name is cut at the first dot after its
    // first character, and at most 15 characters stay. So "a.b.ini" gives "a", ".old.ini" keeps
    // its leading dot, and the 19 characters of "verylongmapfilename" shrink to "verylongmapfile".
    const BaseNameCase cases[] = {
        {"mymap01.ini", "mymap01"},
        {"MYMAP02.INI", "mymap02"},
        {"verylongmapfilename.ini", "verylongmapfile"},
        {"abcdefghijklmno.ini", "abcdefghijklmno"},
        {"a.b.ini", "a"},
        {".old.ini", ".old"},
        {"Map-01_X!.ini", "map-01_x!"},
        {"E1L1.ini", "e1l1"},
        {"noextension", "noextension"},
        {"x", "x"},
    };
    for (const BaseNameCase& c : cases) {
        EXPECT_EQ(map_names::ListedBase(c.fileName), c.baseName) << "file name " << c.fileName;
    }
}

struct TitleCase {
    const char* what;
    std::string contents;
    // Empty optional and empty string differ: the first means no line held the key, the second
    // that nothing followed it.
    std::optional<std::string> title;
};

// The five characters are counted from the start of the line, not from the key. "MapName=X"
// therefore loses "MapNa" and gives "me=X", and two leading spaces leave "e=X".
TEST(MapCatalogReadTitle, TakesTheFirstLineContainingNameWithoutItsFirstFiveCharacters) {
    const std::string longText(9000, 'x');
    // The five characters of "Name=" and 4090 letters fill offsets 0 to 4094, so the carriage
    // return is at 4095 and its line feed at 4096, in the next read. The pair must still be
    // dropped as one line end.
    const std::string nearBoundary(4095 - 5, 'b');  // puts the carriage return last in a 4096-byte read
    const TitleCase cases[] = {
        {"after a section line", "[Basic]\nName=Twin Rivers\nPlayers=4\n", "Twin Rivers"},
        {"carriage return and line feed", "[Basic]\r\nName=Twin Rivers\r\n", "Twin Rivers"},
        {"last line without line feed", "[Basic]\nName=Last Line", "Last Line"},
        {"keeps its case and spaces", "Name=  The MIXED case  \n", "  The MIXED case  "},
        {"first of two", "Name=First\nName=Second\n", "First"},
        {"inside another key", "MapName=X\n", "me=X"},
        {"after two spaces", "  Name=X\n", "e=X"},
        {"empty title", "Name=\n", ""},
        {"lone carriage return kept", "Name=A\rB\n", "A\rB"},
        {"line longer than any buffer, title cut", "Name=" + longText + "\n", longText.substr(0, 4096)},
        {"title after a long line", longText + "\nName=After\n", "After"},
        {"carriage return at a buffer's end", "Name=" + nearBoundary + "\r\nrest\n", nearBoundary},
        {"lower-case key", "name=lower\n", std::nullopt},
        {"no key at all", "[Basic]\nPlayers=4\n", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    TempDir dir;
    for (const TitleCase& c : cases) {
        // The same file name serves all cases, so a case relies on the write replacing what the
        // one before it left.
        WriteFile(dir / "map.ini", c.contents);
        EXPECT_EQ(MapCatalog::ReadTitle(dir / "map.ini"), c.title) << c.what;
    }
}

// "Name=" anywhere in a line, at every place where a piece of the reading can end inside it.
TEST(MapCatalogReadTitle, FindsTheKeySplitBetweenTwoPiecesOfTheReading) {
    const std::size_t piece = platform::TextFile::kBufferSize;
    TempDir dir;
    for (const std::size_t boundary : {piece, 2 * piece}) {
        // The key is five bytes long. At boundary - 6 and boundary - 5 it lies wholly before the
        // boundary, from boundary - 4 to boundary - 1 it is split, and from boundary on it lies
        // wholly in the next piece.
        for (std::size_t before = boundary - 6; before <= boundary + 1; ++before) {
            for (const bool ownLine : {true, false}) {
                SCOPED_TRACE("key at " + std::to_string(before) +
                             (ownLine ? " starting its line" : " inside a line"));
                // Either a long line and then the key's line, or the key at the end of one long line.
                const std::string start =
                    ownLine ? std::string(before - 1, 'x') + "\n" : std::string(before, 'x');
                // Both forms of the start are exactly "before" bytes long, the line feed included,
                // so the key is at the same offset in either.
                WriteFile(dir / "map.ini", start + "Name=Split\r\nPlayers=2\n");
                const std::string line = ownLine ? "Name=Split" : start + "Name=Split";
                // For a key inside a line the expected title is the long run of x from its sixth
                // character, cut at the limit, and not "Split".
                EXPECT_EQ(MapCatalog::ReadTitle(dir / "map.ini"), line.substr(5, MapCatalog::kTitleLimit));
            }
        }
    }
}

TEST(MapCatalogReadTitle, CutsTheTitleAtItsLimitAndGivesUpFarFromTheStart) {
    const std::size_t limit = MapCatalog::kTitleLimit;
    const std::string full(limit, 't');
    // Lines of 100 bytes are added until the text is 200 to 101 bytes short of the read limit.
    // "Name=Far" then still fits inside the limit, while 300 more letters and a line feed push the
    // next key at least 101 bytes past it.
    const std::string lines = [] {
        std::string text;
        while (text.size() < MapCatalog::kReadLimit - 200) text += std::string(99, 'p') + "\n";
        return text;
    }();
    // A carriage return is dropped only with a line feed after it. With limit - 1 letters, "\r\n"
    // leaves those letters alone, but "\ru" keeps the carriage return as the last character that
    // fits.
    const TitleCase cases[] = {
        {"title at the limit", "Name=" + full + "\n", full},
        {"title one longer", "Name=" + full + "u\n", full},
        {"title at the limit, carriage return", "Name=" + full + "\r\n", full},
        {"title one shorter, carriage return", "Name=" + full.substr(1) + "\r\n", full.substr(1)},
        {"lone carriage return at the cut", "Name=" + full.substr(1) + "\ru\n", full.substr(1) + "\r"},
        {"cut title on the last line", "Name=" + full + full, full},
        {"key inside a line, cut", "  Name=" + full, ("  Name=" + full).substr(5, limit)},
        {"key within the read limit", lines + "Name=Far\n", "Far"},
        {"key beyond the read limit", lines + std::string(300, 'p') + "\nName=Too far\n", std::nullopt},
    };
    TempDir dir;
    for (const TitleCase& c : cases) {
        WriteFile(dir / "map.ini", c.contents);
        EXPECT_EQ(MapCatalog::ReadTitle(dir / "map.ini"), c.title) << c.what;
    }
}

// Files of gigabytes without a line feed (sparse: they cost no disk) are read as far as needed
// only, and every other map is still listed.
TEST(MapCatalogScan, ListsEveryMapBesideHugeIniFiles) {
    // Three GiB is more than a signed 32-bit number holds, so the shift is done on a 64-bit value.
    const std::uint64_t huge = std::uint64_t{3} << 30;
    TempDir dir;
    MakeSparseFile(dir / "zeros.ini", "", huge);
    MakeSparseFile(dir / "longtitle.ini", "[Basic]\nName=", huge);
    WriteFile(dir / "mymap01.ini", "Name=Twin Rivers\n");
    EXPECT_EQ(MapCatalog::ReadTitle(dir / "zeros.ini"), std::nullopt);
    // The unwritten part of a sparse file reads as zero bytes, so this title is zeros up to the
    // limit. The string is built from a count because a literal would end at its first zero.
    EXPECT_EQ(MapCatalog::ReadTitle(dir / "longtitle.ini"), std::string(MapCatalog::kTitleLimit, '\0'));
    std::vector<MapEntry> entries = MapCatalog::Scan(dir.path()).m_entries;
    // Sorting frees the comparison from the file system's order, which is not the point here.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<MapEntry>{"longtitle  :  " + std::string(MapCatalog::kTitleLimit, '\0'),
                                              "mymap01  :  Twin Rivers", "zeros"}));
}

// A path that cannot be opened counts as a map without a title and raises no error. This lets a
// scan list a folder named like an .ini file by its base name.
TEST(MapCatalogReadTitle, GivesNoTitleForWhatCannotBeOpened) {
    TempDir dir;
    MakeFolder(dir / "folder.ini");
    EXPECT_EQ(MapCatalog::ReadTitle(dir / "missing.ini"), std::nullopt);
    EXPECT_EQ(MapCatalog::ReadTitle(dir / "folder.ini"), std::nullopt);
}

// The entry each fixture file lists as; nothing for files that are not listed.
struct FolderFile {
    const char* name;
    const char* contents;  // null makes a folder
    std::optional<std::string> entry;
};

// Names starting with "e1l1" in either case are skipped, even with more letters after it, while
// "xe1l1" stays. No two names differ by case alone, so the folder can also be made where the file
// system ignores case.
const FolderFile kMapFolder[] = {
    {"mymap01.ini", "[Basic]\nName=Twin Rivers\n", "mymap01  :  Twin Rivers"},
    {"mymap01.bin", "binary", std::nullopt},
    {"MYMAP02.INI", "Name=Mixed Case Title\n", "mymap02  :  Mixed Case Title"},
    {"plain.ini", "[Basic]\nPlayers=2\n", "plain"},
    {"lower.ini", "name=not a title\n", "lower"},
    {"verylongmapfilename.ini", "Name=Long\n", "verylongmapfile  :  Long"},
    {"a.b.ini", "", "a"},
    {"crlf.ini", "[Basic]\r\nName=Windows Lines\r\n", "crlf  :  Windows Lines"},
    {"e1l1xyz.ini", "Name=Skipped\n", std::nullopt},
    {"E1L1.ini", "Name=Skipped too\n", std::nullopt},
    {"xe1l1.ini", "Name=Kept\n", "xe1l1  :  Kept"},
    {"maps.ini", nullptr, "maps"},
    {"readme.txt", "Name=Not a map\n", std::nullopt},
};

void MakeMapFolder(const TempDir& dir) {
    for (const FolderFile& file : kMapFolder) {
        // The test is for null, not for empty text: "a.b.ini" has empty contents and must become a
        // file.
        if (file.contents) {
            WriteFile(dir / file.name, file.contents);
        } else {
            MakeFolder(dir / file.name);
        }
    }
}

// The entries expected, in the order in which the file system lists their files, each with its
// file base: its file's name without ".ini".
std::vector<std::pair<MapEntry, std::string>> ExpectedEntriesInSystemOrder(const TempDir& dir) {
    std::vector<std::pair<MapEntry, std::string>> entries;
    for (const std::string& name : FolderNamesInSystemOrder(dir.path())) {
        const auto file = std::find_if(std::begin(kMapFolder), std::end(kMapFolder),
                                       [&](const FolderFile& f) { return name == f.name; });
        // Files without an entry drop out here, so the result holds what a scan should list and
        // keeps the folder's order.
        if (file != std::end(kMapFolder) && file->entry) {
            // The file base keeps the name's case and full length, unlike the entry: "MYMAP02.INI"
            // gives "MYMAP02" beside an entry that starts with "mymap02".
            entries.emplace_back(*file->entry, name.substr(0, name.size() - 4));
        }
    }
    return entries;
}

TEST(MapCatalogScan, ListsEachIniFileInTheFileSystemsOrderAndHandsEachOverWithItsFile) {
    TempDir dir;
    MakeMapFolder(dir);
    std::vector<std::pair<MapEntry, std::string>> handedOver;
    const MapScan scan = MapCatalog::Scan(dir.path(), [&](const MapEntry& e, const std::string& fileBase) {
        handedOver.emplace_back(e, fileBase);
    });
    EXPECT_FALSE(scan.m_bNoMaps);
    const auto expected = ExpectedEntriesInSystemOrder(dir);
    EXPECT_EQ(handedOver, expected);
    // The sizes are asserted first because the loop below indexes both lists by the expected
    // count.
    ASSERT_EQ(scan.m_entries.size(), expected.size());
    ASSERT_EQ(scan.m_fileBases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scan.m_entries[i], expected[i].first);
        EXPECT_EQ(scan.m_fileBases[i], expected[i].second);
    }
}

TEST(MapCatalogScan, GivesThePlaceholderWhenTheFolderYieldsNoFile) {
    TempDir empty;
    TempDir otherFiles;
    WriteFile(otherFiles / "map.bin", "binary");
    WriteFile(otherFiles / "notes.txt", "Name=x\n");
    for (const std::string& folder : {empty / "missing", empty.path(), otherFiles.path()}) {
        const MapScan scan = MapCatalog::Scan(folder);
        EXPECT_TRUE(scan.m_bNoMaps) << folder;
        // The placeholder is an entry with no file behind it, so here the two lists differ in
        // length and an entry's index must not be used to look up a file base.
        EXPECT_EQ(scan.m_entries, std::vector<MapEntry>{MapCatalog::kNoMapFiles}) << folder;
        EXPECT_TRUE(scan.m_fileBases.empty()) << folder;
    }
}

// The flag tells whether .ini files were found, not whether entries came out. With only skipped
// files the list is empty and holds no placeholder either.
TEST(MapCatalogScan, GivesNoEntryButClearsTheFlagWhenEveryFileIsSkipped) {
    TempDir dir;
    WriteFile(dir / "e1l1a.ini", "Name=One\n");
    WriteFile(dir / "E1L1B.INI", "");
    const MapScan scan = MapCatalog::Scan(dir.path());
    EXPECT_FALSE(scan.m_bNoMaps);
    EXPECT_TRUE(scan.m_entries.empty());
}

}  // namespace
