// Kill takes both slot files or neither: a slot file held open elsewhere keeps both, with the
// system's text, and nothing else changes.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/slot_test.h"

namespace e2e {
namespace {

class SlotGuard : public SlotTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SlotGuard, KillWithAHeldSlotFileKeepsBoth) {
    const MapFiles map = MakeMap("RIVERS1", "Twin Rivers");
    AddMaps({map, MakeMap("Desert2", "Dune Sea")});
    StoreFolders();
    Launch();
    DoubleClickRow(RowOf(map));
    ExpectInstalledMap(map);
    const std::optional<std::string> identity = ReadSetting(kIdentityValue);

    HANDLE held =
        CreateFileA(SlotPath(GetParam()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ClickControl(kKillButton);
    ExpectFileInUseMessage();
    CloseHandle(held);
    EXPECT_TRUE(SlotHolds(map)) << "Kill took one slot file";
    ExpectOnlySlotAndLock();
    EXPECT_EQ(ReadSetting("Current Map"), map.Entry());
    EXPECT_EQ(ReadSetting(kIdentityValue), identity);
    ExpectLabelShows(kSelectedLabel, map.Entry());

    // Once the file is free, Kill takes both.
    ClickControl(kKillButton);
    ExpectMessage(kKilledText, BoxIcon::Exclamation);
    ExpectSlotEmpty();
    EXPECT_EQ(ReadSetting("Current Map"), std::string());
    EXPECT_EQ(ReadSetting(kIdentityValue).value_or(""), "");
}

INSTANTIATE_TEST_SUITE_P(HeldFile, SlotGuard, ::testing::Values("ini", "bin"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
