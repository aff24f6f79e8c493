// The slot as the player or another tool leaves it: Kill of half a slot takes away the file that
// is left and answers as after any Kill; a journal this program did not write is put aside at
// start, unread, and the player is told.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

using SlotFaults = PellorinTest;

TEST_F(SlotFaults, KillOfHalfASlotRemovesTheFileThatIsLeft) {
    for (const char* missing : {"BIN", "INI"}) {
        SCOPED_TRACE(missing);
        AddStandardMaps(2);
        StoreFolders(ListedEntries()[0]);
        PutOldSlotFiles();
        ASSERT_TRUE(DeleteFileA(SlotPath(missing).c_str()));
        Launch();
        ClickControl(kKillButton);
        ExpectMessage(kKilledText, BoxIcon::Exclamation);
        ExpectSlotEmpty();
        ExpectLabelShows(kSelectedLabel, "None");
        EXPECT_EQ(ReadSetting("Current Map"), std::string());
        PressKeyInMain(VK_ESCAPE);
        ExpectClosesSilently();
    }
}

TEST_F(SlotFaults, APlantedJournalIsPutAsideAtStartAndReported) {
    AddStandardMaps(2);
    const std::string stored = ListedEntries()[0];
    StoreFolders(stored);
    PutOldSlotFiles();
    const std::string journal = m_gameDir + "\\.pellorin-journal";
    const std::string precious = m_root.MakeSubfolder("outside") + "\\precious";
    ASSERT_TRUE(WriteFileBytes(precious, "precious bytes"));
    // An install's journal whose slot names lead out of the game folder, field by field.
    std::string text = "Pellorin slot journal 1\n";
    const auto field = [&](const std::string& value) {
        text += std::to_string(value.size()) + ":" + value + "\n";
    };
    field("install");
    for (int file = 0; file < 2; ++file) {
        for (const char* value : {"..\\outside\\precious", "", "0", "0", "0"}) field(value);
    }
    for (const char* value : {"", "", "made up 1", ""}) field(value);
    ASSERT_TRUE(WriteFileBytes(journal, text));

    m_app = std::make_unique<AppProcess>(ExePath(), "");
    ASSERT_TRUE(m_app->Started());
    ExpectMessage(journal +
                      " is not a journal this program wrote; nothing was done by it, and it is kept as "
                      ".pellorin-journal.rejected.",
                  BoxIcon::Exclamation);
    m_hDialog = WaitForTopLevel(m_app->Id(), "#32770", kMainCaption, 30000);
    ASSERT_NE(m_hDialog, nullptr) << "the main window did not appear";
    ExpectLabelShows(kSelectedLabel, stored);
    EXPECT_EQ(ReadFileBytes(precious), "precious bytes");
    EXPECT_EQ(ReadFileBytes(m_gameDir + "\\.pellorin-journal.rejected"), text);
    EXPECT_FALSE(ReadFileBytes(journal));
    ExpectOldSlotFiles();
    EXPECT_EQ(ReadSetting("Current Map"), stored);
    PressKeyInMain(VK_ESCAPE);
    ExpectClosesSilently();
}

}  // namespace
}  // namespace e2e
