// Kill of half a slot, left so by the player or another tool: the file that is there goes, and
// the dialog answers as after any Kill.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

using HalfSlot = PellorinTest;

TEST_F(HalfSlot, KillRemovesTheFileThatIsLeft) {
    for (const char* missing : {"BIN", "INI"}) {
        SCOPED_TRACE(missing);
        AddStandardMaps(2);
        StoreFolders(ListedEntries()[0]);
        PutOldSlotFiles();
        ASSERT_TRUE(DeleteFileA(SlotPath(missing).c_str()));
        Launch();
        ClickControl(kKillButton);
        ExpectMessage(kRemovedText, BoxIcon::Exclamation);
        ExpectSlotEmpty();
        ExpectLabelShows(kSelectedLabel, "None");
        EXPECT_EQ(ReadSetting("Current Map"), std::string());
        PressKeyInMain(VK_ESCAPE);
        ExpectClosesSilently();
    }
}

}  // namespace
}  // namespace e2e
