// The installer takes the selected entry's own files, whatever their names, and keeps what
// identifies them, so that "already installed" means the same file with the same bytes.
#include <cstdio>

#include "maplib/slot/installed_map.h"
#include "tests/maplib/installer_fixture.h"

namespace {

// Installs maps through the fixture and compares slot and stored identity with the row that was
// chosen. A test writes maps into the map folder, asks for the selection of one row, installs it,
// and then reads back what the slot holds and what the store remembers: the entry text and, beside
// it, an identity with file base, sizes and write times. Two tests change something between
// installs to see whether the next one copies again. The last test checks the text form of the
// identity by itself.
struct MapFiles {
    const char* ini;
    const char* bin;
};

// Every pair in maps is written to the map folder; installed names the one pair that must reach
// the slot, spelled as on disk, since the case of its names may differ from chosen.
struct FileCase {
    const char* what;
    std::vector<MapFiles> maps;
    const char* chosen;  // the file base of the row clicked
    MapFiles installed;
};

TEST_F(InstallerTest, InstallsExactlyTheFilesOfTheSelectedRow) {
    // verylongmapfile is fifteen characters and also the start of verylongmapfilename, so an
    // installer that cut names there would take the wrong pair in one of the first two cases. The
    // cases at the end depend on file names in which case counts, which is not so by default on
    // Windows.
    const FileCase cases[] = {
        {"longer than fifteen characters, beside its first fifteen",
         {{"verylongmapfilename.ini", "verylongmapfilename.bin"},
          {"verylongmapfile.ini", "verylongmapfile.bin"}},
         "verylongmapfilename",
         {"verylongmapfilename.ini", "verylongmapfilename.bin"}},
        {"the first fifteen, beside the longer one",
         {{"verylongmapfilename.ini", "verylongmapfilename.bin"},
          {"verylongmapfile.ini", "verylongmapfile.bin"}},
         "verylongmapfile",
         {"verylongmapfile.ini", "verylongmapfile.bin"}},
        {"a dot in the name",
         {{"desert_v1.0.ini", "desert_v1.0.bin"}, {"desert_v1.1.ini", "desert_v1.1.bin"}},
         "desert_v1.1",
         {"desert_v1.1.ini", "desert_v1.1.bin"}},
        {"names that differ only after the fifteenth character",
         {{"abcdefghijklmnoX.ini", "abcdefghijklmnoX.bin"}, {"abcdefghijklmnoY.ini", "abcdefghijklmnoY.bin"}},
         "abcdefghijklmnoY",
         {"abcdefghijklmnoY.ini", "abcdefghijklmnoY.bin"}},
        {"extensions in another case",
         {{"MYMAP02.INI", "MYMAP02.Bin"}},
         "MYMAP02",
         {"MYMAP02.INI", "MYMAP02.Bin"}},
        {"a base name of three characters", {{"abc.ini", "abc.bin"}}, "abc", {"abc.ini", "abc.bin"}},
#ifndef _WIN32
        {"names that differ only in case",
         {{"Desert.ini", "Desert.bin"}, {"desert.ini", "desert.bin"}},
         "Desert",
         {"Desert.ini", "Desert.bin"}},
        {"the .bin named in another case than the .ini",
         {{"Arena.ini", "ARENA.BIN"}},
         "Arena",
         {"Arena.ini", "ARENA.BIN"}},
#endif
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolders();
        MakeOldSlot();
        // One title for all: the rows may show the same text and still stand for their own files.
        for (const MapFiles& map : c.maps) {
            // The file's own name in a comment line makes the bytes of each .ini different; with
            // the title alone, a wrong .ini in the slot would look right.
            WriteFile(m_maps / map.ini, "[Basic]\r\nName=Same Title\r\n; " + std::string(map.ini) + "\r\n");
            WriteFile(m_maps / map.bin, BinContents(map.bin));
        }
        const MapSelection selection = ListedSelection(c.chosen);
        const InstallOutcome outcome = InstallSelection(selection);
        EXPECT_EQ(outcome.kind, InstallOutcome::Installed);
        EXPECT_EQ(outcome.message,
                  selection.entry + " transfered to scm01ea\r\n Select 'Green Acres' to play this map.");
        ExpectSlotHolds(c.installed.ini, c.installed.bin);
        EXPECT_EQ(m_store.LoadCurrentMap(), selection.entry);
        const auto identity = MapInstaller::StoredInstalledMap(m_store);
        ASSERT_TRUE(identity);
        EXPECT_EQ(identity->fileBase, c.chosen);
        EXPECT_EQ(identity->entry, selection.entry);
        EXPECT_EQ(identity->iniSize, ReadFile(m_maps / c.installed.ini)->size());
        EXPECT_EQ(identity->binSize, ReadFile(m_maps / c.installed.bin)->size());
    }
}

// What happens between the install and the second OK.
enum class Meanwhile { Nothing, NewerMapBin, SlotBinDeleted, IdentityForgotten, CurrentMapRewritten };

struct AgainCase {
    const char* what;
    Meanwhile meanwhile;
    bool byTextOnly;  // whether only the text is left to go by
    // Expected for the row that was installed first; for the other row it counts only when
    // byTextOnly is set.
    InstallOutcome::Kind kind;
};

// Two maps whose rows show the same text; the first is installed, then a row is chosen again.
TEST_F(InstallerTest, AlreadyInstalledMeansTheSameFileWithTheSameBytes) {
    // The names share their first fifteen characters and the maps their title, so just the file
    // tells the rows apart.
    const char kFirst[] = "twintitledmap01_a";
    const char kSecond[] = "twintitledmap01_b";
    const AgainCase cases[] = {
        {"nothing changed", Meanwhile::Nothing, false, InstallOutcome::AlreadyInstalled},
        {"the map's .bin replaced by a newer one", Meanwhile::NewerMapBin, false, InstallOutcome::Installed},
        {"the slot's .bin deleted", Meanwhile::SlotBinDeleted, false, InstallOutcome::Installed},
        {"an older key without the identity", Meanwhile::IdentityForgotten, true,
         InstallOutcome::AlreadyInstalled},
        // A save cut between its two values: the identity names another entry, so nothing says
        // what the slot holds, and the map is copied.
        {"the identity of another entry text", Meanwhile::CurrentMapRewritten, false,
         InstallOutcome::Installed},
    };
    for (const AgainCase& c : cases) {
        for (const bool sameRow : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (sameRow ? ", the same row" : ", the other row of that text"));
            ResetFolders();
            MakeMap(kFirst, "Twin");
            MakeMap(kSecond, "Twin");
            const MapSelection first = ListedSelection(kFirst);
            const MapSelection second = ListedSelection(kSecond);
            ASSERT_EQ(first.entry, second.entry);
            ASSERT_EQ(InstallSelection(first).kind, InstallOutcome::Installed);
            switch (c.meanwhile) {
            case Meanwhile::Nothing: break;
            case Meanwhile::NewerMapBin:
                WriteFile(m_maps / "twintitledmap01_a.bin", "a newer version of the map");
                break;
            case Meanwhile::SlotBinDeleted: std::remove((m_game / "SCM01EA.bin").c_str()); break;
            // The .bin goes as well, yet the outcome is still AlreadyInstalled: without an
            // identity the files are not compared and the equal text decides.
            case Meanwhile::IdentityForgotten:
                m_store.SaveCurrentMapFile("");
                std::remove((m_game / "SCM01EA.bin").c_str());
                break;
            // The text handed to the second install still matches the row, but the stored one no
            // longer matches the identity, so the map has to be copied again, which also brings
            // back the deleted .bin.
            case Meanwhile::CurrentMapRewritten:
                m_store.SaveCurrentMap("other  :  Written By An Older Copy");
                std::remove((m_game / "SCM01EA.bin").c_str());
                break;
            }

            const InstallOutcome outcome = InstallSelection(sameRow ? first : second, first.entry);
            // For the other row the answer is Installed even when nothing changed, because its
            // file is a different one. With byTextOnly set the rows cannot be told apart, so both
            // give AlreadyInstalled.
            const InstallOutcome::Kind expected =
                sameRow || c.byTextOnly ? c.kind : InstallOutcome::Installed;
            EXPECT_EQ(outcome.kind, expected);
            if (expected == InstallOutcome::Installed) {
                const std::string chosen = sameRow ? kFirst : kSecond;
                ExpectSlotHolds(chosen + ".ini", chosen + ".bin");
                EXPECT_EQ(MapInstaller::StoredInstalledMap(m_store)->fileBase, chosen);
            }
        }
    }
}

// The selection made at start-up from Current Map carries no file: the stored identity gives it.
TEST_F(InstallerTest, SelectionWithoutItsFileTakesTheFileOfTheStoredIdentity) {
    MakeMap("verylongmapfilename", "Long");
    MakeMap("verylongmapfile", "Long");
    const MapSelection listed = ListedSelection("verylongmapfilename");
    ASSERT_EQ(InstallSelection(listed).kind, InstallOutcome::Installed);
    const MapSelection atStartUp{m_store.LoadCurrentMap(), ""};
    EXPECT_EQ(InstallSelection(atStartUp, m_store.LoadCurrentMap()).kind, InstallOutcome::AlreadyInstalled);
    // A change in the slot must be noticed as well, and the copy must then come from the long
    // name: both maps have the same title, and the selection names no file.
    WriteFile(m_game / "SCM01EA.bin", "changed by someone");
    EXPECT_EQ(InstallSelection(atStartUp, m_store.LoadCurrentMap()).kind, InstallOutcome::Installed);
    ExpectSlotHolds("verylongmapfilename.ini", "verylongmapfilename.bin");
}

TEST(InstalledMap, ReadsBackWhatItWrote) {
    InstalledMap map;
    // Spaces and digits in the name, because the text form holds numbers too and must not take 12
    // or 34 for one of them. The .bin size is above 32 bits and one write time negative, to show
    // that width and sign survive.
    map.fileBase = "desert v1.0 12 34";
    map.iniSize = 123;
    map.binSize = 4294967296ull * 3;
    map.iniWriteTime = 133456789012345678;
    map.binWriteTime = -5;
    // An entry may end in a carriage return, be empty or consist of numbers; it has to come back
    // unchanged.
    for (const MapEntry& entry :
         {MapEntry("desert v1.0  :  The 2 Rivers\r"), MapEntry(""), MapEntry("7 8 9")}) {
        map.entry = entry;
        const auto back = InstalledMap::Parse(map.Serialize());
        ASSERT_TRUE(back) << map.Serialize();
        EXPECT_EQ(back->fileBase, map.fileBase);
        EXPECT_EQ(back->iniSize, map.iniSize);
        EXPECT_EQ(back->binSize, map.binSize);
        EXPECT_EQ(back->iniWriteTime, map.iniWriteTime);
        EXPECT_EQ(back->binWriteTime, map.binWriteTime);
        EXPECT_EQ(back->entry, entry);
    }
    // An empty value, a bare entry text and a list cut short give no map at all instead of one
    // half filled.
    for (const char* text : {"", "mymap01  :  Twin Rivers", "1 2 3", "2 1 2 3 4 1 ab", "1 1 2 3 4 99 ab"}) {
        EXPECT_FALSE(InstalledMap::Parse(text)) << text;
    }
}

}  // namespace
