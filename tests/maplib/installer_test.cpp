// Installing a map into the slot and removing the slot files: checks, copies, failures, messages.
#include <algorithm>

#include "tests/maplib/installer_fixture.h"

namespace {

// Tables of cases drive Install and Kill against real temporary folders, and the outcome's kind,
// message and style are compared along with the slot files and the stored Current Map. Install
// cases pass an entry text with an empty file base, so the installer has to find the map's files
// from the text alone. Refusals and failed copies end in ExpectSlotUnchanged, which also catches
// stray files. Tables whose rows can change the slot or the settings reset both before each row,
// so no row depends on the one before it.
const char kNoSelectionText[] =
    "Please Select a Map From the List then Press OK\r\nYou may also Double Click to select a Map.\r\n";
// The comparison with outcome.message is exact, so punctuation and line ends are part of what is
// expected.
const char kNoExeDirText[] =
    "Dude! You need to set your Taldrin Executable Dir.\r\nClick the Settings button'.";
const char kNoMapsText[] =
    "Dude! You need to set the directory where your .maps are\r\nClick the Settings button.";

// One refusal and the state that leads to it. With exeDirSet false the game folder is passed as an
// empty path; noMaps is handed on as it is, so a row can say there are no maps although the folder
// holds one.
struct CheckCase {
    const char* what;
    const char* selected;
    const char* installed;
    bool noMaps;
    bool exeDirSet;
    InstallOutcome::Kind kind;
    const char* message;
    MessageStyle style;
};

// Rows with several things wrong at once pin down the order: selection, installed already, game
// folder, maps. With "abcdefg" selected and "ABCDEFG" installed, the case-sensitive comparison
// finds no match, so the missing game folder is what gets reported.
TEST_F(InstallerTest, ChecksComeInOrderAndChangeNothing) {
    const CheckCase cases[] = {
        {"empty selection", "", "abcdefg", false, true, InstallOutcome::NoSelection, kNoSelectionText,
         MessageStyle::Exclamation},
        {"empty selection, nothing set", "", "", true, false, InstallOutcome::NoSelection, kNoSelectionText,
         MessageStyle::Exclamation},
        {"installed already", "abcdefg  :  T", "abcdefg  :  T", false, true, InstallOutcome::AlreadyInstalled,
         "", MessageStyle::None},
        {"installed already, before the folder checks", "abcdefg", "abcdefg", true, false,
         InstallOutcome::AlreadyInstalled, "", MessageStyle::None},
        {"case differs: not the installed one", "abcdefg", "ABCDEFG", false, false, InstallOutcome::NoExeDir,
         kNoExeDirText, MessageStyle::Exclamation},
        {"no game folder before no maps", "abcdefg", "", true, false, InstallOutcome::NoExeDir, kNoExeDirText,
         MessageStyle::Exclamation},
        {"no maps", "abcdefg", "", true, true, InstallOutcome::NoMaps, kNoMapsText,
         MessageStyle::Exclamation},
    };
    // A map that could be installed and a full slot are both there, so a check that let a row
    // through would show as a changed slot. No reset is needed between rows, because a refusal
    // changes nothing.
    MakeMap("abcdefg", "T");
    MakeOldSlot();
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const InstallOutcome outcome =
            MapInstaller::Install(MapSelection{c.selected, ""}, c.installed, c.noMaps, MapDir(),
                                  c.exeDirSet ? ExeDir() : "", m_store);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.style, c.style);
        ExpectSlotUnchanged(true);
    }
}

// Where mapFiles holds more than installedFrom, the extra map is a decoy: cutting "abcdefghij" to
// seven characters would install "abcdefg" instead.
struct InstallCase {
    const char* what;
    std::vector<const char*> mapFiles;  // base names of the maps in the folder
    std::string selected;
    const char* installedFrom;  // the map whose files must land in the slot
};

// The base name is the text before the first separator, so "abc  :  A  :  B" gives "abc" and not
// "abc  :  A". It is matched to the files without regard to case, as "upper01" must find UPPER01.
TEST_F(InstallerTest, InstallsTheFilesOfTheEntrysBaseName) {
    const InstallCase cases[] = {
        {"seven characters and a title", {"abcdefg"}, "abcdefg  :  Seven", "abcdefg"},
        {"seven characters, no title", {"abcdefg"}, "abcdefg", "abcdefg"},
        {"shorter base name and a title", {"abc"}, "abc  :  Short", "abc"},
        {"shorter base name, no title", {"abc"}, "abc", "abc"},
        {"longer base name beside its first seven",
         {"abcdefghij", "abcdefg"},
         "abcdefghij  :  Long",
         "abcdefghij"},
        {"separator again inside the title", {"abc"}, "abc  :  A  :  B", "abc"},
        {"files in upper case", {"UPPER01"}, "upper01  :  Upper", "UPPER01"},
    };
    for (const bool hadOldSlot : {false, true}) {
        for (const InstallCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (hadOldSlot ? ", over an old slot" : ", into an empty slot"));
            ResetFolders();
            // The title in the file differs from the one in the entry, "title of abc" against
            // "Short" for example, so an install can't depend on the two agreeing.
            for (const char* map : c.mapFiles) MakeMap(map, "title of " + std::string(map));
            if (hadOldSlot) MakeOldSlot();

            const InstallOutcome outcome = Install(c.selected);
            EXPECT_EQ(outcome.kind, InstallOutcome::Installed);
            // The message repeats the entry as selected, not as the files are spelled: "upper01  :
            // Upper" stays in lower case though the files are UPPER01.
            EXPECT_EQ(outcome.message,
                      c.selected + " transfered to scm01ea\r\n Select 'Green Acres' to play this map.");
            EXPECT_EQ(outcome.style, MessageStyle::Information);
            EXPECT_EQ(ReadFile(m_game / "SCM01EA.ini"),
                      ReadFile(m_maps / (std::string(c.installedFrom) + ".ini")));
            // The contents include a zero byte, a line end, 0x1A and 0xFF, which a text-mode or
            // string-based copy could alter, and end with the base name, which tells one map's
            // .bin from another's.
            EXPECT_EQ(ReadFile(m_game / "SCM01EA.bin"), BinContents(c.installedFrom));
            EXPECT_EQ(GameFolderNames(), (std::vector<std::string>{"scm01ea.bin", "scm01ea.ini"}));
            EXPECT_EQ(m_store.LoadCurrentMap(), c.selected);
        }
    }
}

// The entry is 12 characters plus a title of 3000, 3012 in all, so a message cut to a fixed size
// would fail the comparison.
TEST_F(InstallerTest, SuccessMessageHoldsAnEntryOfAnyLength) {
    const std::string title(3000, 't');
    MakeMap("abcdefg", title);
    const std::string selected = "abcdefg  :  " + title;
    const InstallOutcome outcome = Install(selected);
    ASSERT_EQ(outcome.kind, InstallOutcome::Installed);
    EXPECT_EQ(outcome.message,
              selected + " transfered to scm01ea\r\n Select 'Green Acres' to play this map.");
}

TEST_F(InstallerTest, InstallsOverSlotFilesNamedInAnotherCase) {
    MakeMap("abcdefg", "T");
    WriteFile(m_game / "scm01ea.INI", "old");
    WriteFile(m_game / "Scm01ea.Bin", "old");
    ASSERT_EQ(Install("abcdefg").kind, InstallOutcome::Installed);
    // On a case-sensitive file system a plain write of SCM01EA.ini would leave scm01ea.INI beside
    // it. The listing is lower-cased, so such a leftover would appear as a second "scm01ea.ini"
    // and break the match.
    EXPECT_EQ(GameFolderNames(), (std::vector<std::string>{"scm01ea.bin", "scm01ea.ini"}));
    EXPECT_EQ(ReadFile(m_game / "scm01ea.INI"), ReadFile(m_maps / "abcdefg.ini"));
    EXPECT_EQ(ReadFile(m_game / "Scm01ea.Bin"), BinContents("abcdefg"));
}

// makeIni and makeBin choose which half of the map exists, and error is the system code whose text
// must come back as the message.
struct FailureCase {
    const char* what;
    bool makeIni;
    bool makeBin;
    std::string selected;
    bool gameFolderMissing;
    unsigned long error;
};

// Every failure: the system's text of the first error, the slot as it was, no temporary file
// left behind, and Current Map unchanged.
TEST_F(InstallerTest, FailedCopyLeavesSlotAndCurrentMapAsTheyWere) {
    // "None" is looked up like any base name and fails because no such files exist. A map with one
    // half missing must fail as a whole, without the half that is there reaching the slot.
    const FailureCase cases[] = {
        {"no such map (the entry None)", false, false, "None", false, kFileNotFound},
        {"the map's .bin missing", true, false, "abcdefg  :  T", false, kFileNotFound},
        {"the map's .ini missing", false, true, "abcdefg  :  T", false, kFileNotFound},
        {"game folder missing", true, true, "abcdefg  :  T", true, kPathNotFound},
    };
    for (const bool hadOldSlot : {false, true}) {
        for (const FailureCase& c : cases) {
            // A folder that does not exist can't hold an old slot, so four cases over two states
            // give seven runs, not eight.
            if (c.gameFolderMissing && hadOldSlot) continue;
            SCOPED_TRACE(std::string(c.what) + (hadOldSlot ? ", over an old slot" : ", into an empty slot"));
            ResetFolders();
            if (c.makeIni) WriteFile(m_maps / "abcdefg.ini", "Name=T\n");
            if (c.makeBin) WriteFile(m_maps / "abcdefg.bin", "bin");
            if (hadOldSlot) MakeOldSlot();
            // The missing folder is a path inside the real game folder, which therefore stays
            // there for ExpectSlotUnchanged to list and must remain empty.
            const std::string exeDir = c.gameFolderMissing ? m_game / "missing" : ExeDir();

            const InstallOutcome outcome =
                MapInstaller::Install(MapSelection{c.selected, ""}, "", false, MapDir(), exeDir, m_store);
            EXPECT_EQ(outcome.kind, InstallOutcome::CopyFailed);
            EXPECT_EQ(outcome.message, SystemText(c.error));
            EXPECT_EQ(outcome.style, MessageStyle::Exclamation);
            ExpectSlotUnchanged(hadOldSlot);
        }
    }
}

// The names in left come on top of other.ini, which the test adds itself; they are empty in all
// rows, as no slot file may survive.
struct RemoveCase {
    const char* what;
    std::vector<const char*> slotFiles;
    KillOutcome::Kind kind;
    std::vector<std::string> left;  // lower-cased names left in the game folder
};

// Both, or the one file half a slot holds: after Kill the slot holds neither.
TEST_F(InstallerTest, RemoveDeletesTheSlotFilesThatAreThere) {
    // One slot file is enough for Killed; SlotEmpty needs both to be absent.
    const RemoveCase cases[] = {
        {"both present", {"SCM01EA.ini", "SCM01EA.bin"}, KillOutcome::Killed, {}},
        {"both in another case", {"scm01ea.ini", "Scm01Ea.BIN"}, KillOutcome::Killed, {}},
        {"both absent: the system's text for the missing .INI", {}, KillOutcome::SlotEmpty, {}},
        {"only the .bin", {"SCM01EA.bin"}, KillOutcome::Killed, {}},
        {"only the .ini", {"SCM01EA.ini"}, KillOutcome::Killed, {}},
        {"only the .INI in upper case", {"SCM01EA.INI"}, KillOutcome::Killed, {}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolders();
        // Shares the .ini extension with a slot file, so a removal by extension instead of by name
        // would be noticed.
        WriteFile(m_game / "other.ini", "kept");
        for (const char* name : c.slotFiles) WriteFile(m_game / name, "slot");

        const KillOutcome outcome = MapInstaller::Kill(ExeDir(), m_store);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.message, c.kind == KillOutcome::Killed
                                       ? "SCM01EA Files deleted, you may now play Green Acres."
                                       : SystemText(kFileNotFound));
        EXPECT_EQ(outcome.style, MessageStyle::Exclamation);
        std::vector<std::string> left = c.left;
        left.push_back("other.ini");
        // GameFolderNames returns sorted names, so the expected list must be in the same order to
        // compare equal.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(GameFolderNames(), left);
        // Current Map is cleared once something was removed; when the slot was already empty, the
        // earlier entry stays.
        EXPECT_EQ(m_store.LoadCurrentMap(), c.kind == KillOutcome::Killed ? "" : kPreviousMap);
    }
}

// A full slot stands in the fixture's folder while Kill gets an empty path. Current Map must
// survive along with the files, so the refusal has to come before either is touched.
TEST_F(InstallerTest, RemoveWithoutGameFolderAsksForItAndDeletesNothing) {
    MakeOldSlot();
    const KillOutcome outcome = MapInstaller::Kill("", m_store);
    EXPECT_EQ(outcome.kind, KillOutcome::NoExeDir);
    EXPECT_EQ(outcome.message, kNoExeDirText);
    EXPECT_EQ(outcome.style, MessageStyle::Exclamation);
    ExpectSlotUnchanged(true);
}

}  // namespace
