// The catalogue: base names, titles from .ini files, and scans of whole map folders.
#include <gtest/gtest.h>

#include <algorithm>

#include "maplib/map_catalog.h"
#include "tests/maplib/test_support.h"

namespace {

struct BaseNameCase {
    const char* fileName;
    const char* baseName;
};

TEST(MapCatalogBaseName, CutsLowerCasesAndKeepsPunctuation) {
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
        EXPECT_EQ(MapCatalog::BaseName(c.fileName), c.baseName) << "file name " << c.fileName;
    }
}

struct TitleCase {
    const char* what;
    std::string contents;
    std::optional<std::string> title;
};

TEST(MapCatalogReadTitle, TakesTheFirstLineContainingNameWithoutItsFirstFiveCharacters) {
    const std::string longText(9000, 'x');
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
        WriteFile(dir / "map.ini", c.contents);
        EXPECT_EQ(MapCatalog::ReadTitle(dir / "map.ini"), c.title) << c.what;
    }
}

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
        if (file.contents) {
            WriteFile(dir / file.name, file.contents);
        } else {
            MakeFolder(dir / file.name);
        }
    }
}

// The entries expected, in the order in which the file system lists their files.
std::vector<MapEntry> ExpectedEntriesInSystemOrder(const TempDir& dir) {
    std::vector<MapEntry> entries;
    for (const std::string& name : FolderNamesInSystemOrder(dir.path())) {
        const auto file = std::find_if(std::begin(kMapFolder), std::end(kMapFolder),
                                       [&](const FolderFile& f) { return name == f.name; });
        if (file != std::end(kMapFolder) && file->entry) entries.push_back(*file->entry);
    }
    return entries;
}

TEST(MapCatalogScan, ListsEachIniFileInTheFileSystemsOrderAndHandsEachOver) {
    TempDir dir;
    MakeMapFolder(dir);
    std::vector<MapEntry> handedOver;
    const MapScan scan =
        MapCatalog::Scan(dir.path(), [&](const MapEntry& e, const std::string&) { handedOver.push_back(e); });
    EXPECT_FALSE(scan.m_bNoMaps);
    EXPECT_EQ(scan.m_entries, ExpectedEntriesInSystemOrder(dir));
    EXPECT_EQ(handedOver, scan.m_entries);
}

TEST(MapCatalogScan, GivesThePlaceholderWhenTheFolderYieldsNoFile) {
    TempDir empty;
    TempDir otherFiles;
    WriteFile(otherFiles / "map.bin", "binary");
    WriteFile(otherFiles / "notes.txt", "Name=x\n");
    for (const std::string& folder : {empty / "missing", empty.path(), otherFiles.path()}) {
        const MapScan scan = MapCatalog::Scan(folder);
        EXPECT_TRUE(scan.m_bNoMaps) << folder;
        EXPECT_EQ(scan.m_entries, std::vector<MapEntry>{MapCatalog::kNoMapFiles}) << folder;
    }
}

TEST(MapCatalogScan, GivesNoEntryButClearsTheFlagWhenEveryFileIsSkipped) {
    TempDir dir;
    WriteFile(dir / "e1l1a.ini", "Name=One\n");
    WriteFile(dir / "E1L1B.INI", "");
    const MapScan scan = MapCatalog::Scan(dir.path());
    EXPECT_FALSE(scan.m_bNoMaps);
    EXPECT_TRUE(scan.m_entries.empty());
}

}  // namespace
