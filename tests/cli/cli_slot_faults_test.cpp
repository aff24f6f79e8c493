// The slot as other programs and players leave it, met by the command line: a journal it did not
// write, half a slot, no slot at all, and settings whose two values a save did not write together.
#include <algorithm>

#include "cli/settings_profile.h"
#include "maplib/platform/platform.h"
#include "maplib/settings/settings_store.h"
#include "maplib/slot/slot_journal.h"
#include "tests/cli/cli_fixture.h"

namespace {

const CliMap kRivers{"RIVERS1", "Twin Rivers"};
const CliMap kDesert{"desert_v1.0", "Dune Sea"};
const char kRemovedText[] = "SCM01EA Files deleted, you may now play Green Acres.\n";
const char kRejectedJournal[] = ".pellorin-journal.rejected";

class SlotFaults : public CliTest {
protected:
    std::string Status() { return Lines(RunCli({"status"}).out); }
    // Status's lines for the Current Map and slot given, then the slot's code: none for an empty
    // slot, else the code of Current Map.
    void ExpectStatus(const std::string& out, const std::string& currentMap, const std::string& slot) const {
        const std::string lines = "Map folder:  " + m_maps + "\nGame folder: " + m_game +
                                  "\nCurrent Map: " + currentMap + "\nSlot:        " + slot + "\n";
        EXPECT_EQ(out.substr(0, lines.size()), lines);
        const std::string codeLine = out.substr(std::min(lines.size(), out.size()));
        if (slot == "none") {
            EXPECT_EQ(codeLine, "Slot code:   none\n");
        } else {
            EXPECT_EQ(codeLine.rfind("Slot code:   ", 0), 0u) << codeLine;
            EXPECT_NE(codeLine.find(", the code of Current Map\n"), std::string::npos) << codeLine;
        }
    }
    // Writes a value as the program's settings keep it, the way another copy's save would.
    static void StoreValue(const char* name, const std::string& value) {
        const SettingsProfile profile(SettingsProfile::kDefaultName);
        SettingsStore store;
        const SaveResult saved = std::string(name) == "Current Map" ? store.SaveCurrentMap(value)
                                                                    : store.SaveCurrentMapFile(value);
        ASSERT_TRUE(saved) << saved.reason;
    }
};

// A journal whose slot names lead out of the game folder, and whose settings are made up:
// status touches nothing outside, stores nothing of it, puts it aside and says so.
TEST_F(SlotFaults, APlantedJournalIsPutAsideAndNeverFollowed) {
    AddMaps({kRivers, kDesert});
    SetFolders();
    ASSERT_EQ(RunCli({"install", "RIVERS1"}).exitCode, 0);
    const std::string outside = m_root / "outside";
    MakeFolder(outside);
    WriteFile(platform::JoinPath(outside, "precious"), "precious bytes");
    SlotJournal journal;
    const std::string leadingOut =
        std::string("..") + platform::kPathSeparator + "outside" + platform::kPathSeparator + "precious";
    for (SlotJournal::File& file : journal.files) {
        file.slotName = leadingOut;
        file.source = leadingOut;
    }
    journal.afterMap = "madeup1  :  Made Up";
    WriteFile(platform::JoinPath(m_game, slot_files::kJournal), journal.Serialize());

    const CliRun run = RunCli({"status"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(kRejectedJournal), std::string::npos) << run.err;
    ExpectStatus(Lines(run.out), kRivers.Entry(), kRivers.Entry() + " (file RIVERS1)");
    EXPECT_EQ(ReadFile(platform::JoinPath(outside, "precious")), "precious bytes");
    EXPECT_EQ(FolderNames(outside), std::vector<std::string>{"precious"});
    ExpectSlotHolds(kRivers);
    EXPECT_TRUE(ReadFile(platform::JoinPath(m_game, kRejectedJournal)));
    EXPECT_FALSE(ReadFile(platform::JoinPath(m_game, slot_files::kJournal)));

    const CliRun install = RunCli({"install", "desert_v1.0"});
    EXPECT_EQ(install.exitCode, 0) << install.err;
    ExpectSlotHolds(kDesert);
}

// Kill of half a slot removes the file that is there and answers as any Kill; with no slot file
// at all there is nothing to do, which is no failure.
TEST_F(SlotFaults, KillOfHalfASlotRemovesItAndOfNoSlotSaysSo) {
    AddMap(kRivers);
    SetFolders();
    for (const char* left : {".ini", ".bin"}) {
        SCOPED_TRACE(left);
        ASSERT_EQ(RunCli({"install", "RIVERS1"}).exitCode, 0);
        platform::DeleteFileAt(SlotPath(left[1] == 'i' ? ".bin" : ".ini"));
        const CliRun run = RunCli({"kill"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out), kRemovedText);
        ExpectSlotEmpty();
        ExpectStatus(Status(), "(none)", "none");
    }
    const CliRun run = RunCli({"kill"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out), "the slot holds no map\n");
    EXPECT_EQ(run.err, "");
}

// A save that wrote the identity of the new map but not Current Map (one value at a time, as the
// registry takes them): the earlier map is not "in the slot already", and installs.
TEST_F(SlotFaults, SettingsSavedByHalfNeverSayTheEarlierMapIsInTheSlot) {
    AddMaps({kRivers, kDesert});
    SetFolders();
    ASSERT_EQ(RunCli({"install", "RIVERS1"}).exitCode, 0);
    ASSERT_EQ(RunCli({"install", "desert_v1.0"}).exitCode, 0);
    StoreValue("Current Map", kRivers.Entry());

    const CliRun run = RunCli({"install", "RIVERS1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out),
              kRivers.Entry() + " transfered to scm01ea\n Select 'Green Acres' to play this map.\n");
    ExpectSlotHolds(kRivers);
    ExpectStatus(Status(), kRivers.Entry(), kRivers.Entry() + " (file RIVERS1)");
}

}  // namespace
