// Kill: the slot files are deleted, label 1010 shows "None", and afterwards nothing counts as
// installed any more, in this run or the next.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

using Kill = PellorinTest;

std::string DeleteErrorText(const std::string& missing) {
    if (DeleteFileA(missing.c_str())) return {};
    return SystemText(GetLastError());
}

TEST_F(Kill, RemovesSlotFilesAndShowsNone) {
    AddStandardMaps(3);
    StoreFolders();
    PutOldSlotFiles();
    Launch();
    ClickControl(kKillButton);
    ExpectMessage(kKilledText, BoxIcon::Exclamation);
    ExpectSlotEmpty();
    ExpectLabelShows(kSelectedLabel, "None");
    ASSERT_TRUE(m_app->IsRunning()) << "Kill keeps the window open";

    // Nothing left to delete: the system's text, and nothing else changes.
    ClickControl(kKillButton);
    ExpectMessage(DeleteErrorText(SlotPath("INI")), BoxIcon::Exclamation);
    ExpectLabelShows(kSelectedLabel, "None");

    // OK now asks for the entry "None", which names no map file.
    ClickControl(kOkButton);
    ExpectMessage(CopyErrorText(m_mapDir + "\\None.ini"), BoxIcon::Exclamation);
    EXPECT_TRUE(m_app->IsRunning());
    ExpectSlotEmpty();
}

TEST_F(Kill, ThenOkOnTheSameEntryInstallsAgain) {
    AddStandardMaps(3);
    StoreFolders();
    Launch();
    const std::string entry = ListedEntries()[1];
    DoubleClickRow(1);
    ExpectInstalled(Map(entry));
    ClickControl(kKillButton);
    ExpectMessage(kKilledText, BoxIcon::Exclamation);
    ExpectSlotEmpty();

    ClickRow(1);
    ExpectLabelShows(kSelectedLabel, entry);
    ClickControl(kOkButton);
    ExpectInstalled(Map(entry));
    EXPECT_TRUE(WaitUntilClosed());
}

TEST_F(Kill, ThenRestartShowsNoCurrentMap) {
    AddStandardMaps(2);
    StoreFolders();
    Launch();
    const std::string entry = ListedEntries()[0];
    DoubleClickRow(0);
    ExpectInstalled(Map(entry));
    ClickControl(kKillButton);
    ExpectMessage(kKilledText, BoxIcon::Exclamation);
    EXPECT_EQ(ReadSetting("Current Map"), std::string()) << "Kill stores an empty Current Map";
    PressKeyInMain(VK_ESCAPE);
    ExpectClosesSilently();

    Launch();
    ExpectLabelShows(kSelectedLabel, "");
    ClickControl(kOkButton);
    ExpectMessage(kNoSelectionText, BoxIcon::Exclamation);
    EXPECT_TRUE(m_app->IsRunning());
    ExpectSlotEmpty();
}

}  // namespace
}  // namespace e2e
