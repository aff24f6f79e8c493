// The program ended part-way through installing a map with a large .bin: the next start puts
// the slot back to one whole pair, leaves nothing of the install behind, and is not held up by
// the lock the ended program had taken.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/slot_test.h"

namespace e2e {
namespace {

struct KillPoint {
    const char* label;
    std::uint64_t stagedBytes;  // the program is ended once a staged file has this many bytes
};

// Names the case in failure messages.
void PrintTo(const KillPoint& value, std::ostream* os) { *os << value.label; }

const KillPoint kKillPoints[] = {
    {"CopyBegun", 1},
    {"HalfCopied", kLargeBinSize / 2},
    {"LargeFileStaged", kLargeBinSize},
};

class Interrupted : public SlotTest, public ::testing::WithParamInterface<KillPoint> {};

TEST_P(Interrupted, NextStartRepairsToOneWholePair) {
    const auto [small, large] = AddSmallAndLargeMaps();
    Launch();
    DoubleClickRow(RowOf(small));
    ExpectInstalledMap(small);
    ClickRow(RowOf(large));
    ClickControl(kOkButton);
    ASSERT_TRUE(WaitForStagedFile(GetParam().stagedBytes)) << "the install was never seen at work";
    m_app->Terminate();

    Launch();
    const bool holdsLarge = SlotHolds(large);
    EXPECT_TRUE(holdsLarge || SlotHolds(small)) << "the slot holds no whole pair";
    const MapFiles& held = holdsLarge ? large : small;
    const MapFiles& other = holdsLarge ? small : large;
    ExpectOnlySlotAndLock();
    const std::string current = ReadSetting("Current Map").value_or("");
    EXPECT_TRUE(current == held.Entry() || current.empty()) << "Current Map names " << current;
    ExpectLabelShows(kSelectedLabel, current);

    // Nothing blocks the next install.
    ClickRow(RowOf(other));
    ClickControl(kOkButton);
    ExpectInstalledMap(other);
    EXPECT_TRUE(WaitUntilClosed());
    ExpectOnlySlotAndLock();
}

INSTANTIATE_TEST_SUITE_P(KillPoints, Interrupted, ::testing::ValuesIn(kKillPoints),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace e2e
