// Two copies of the program on one game folder: a second copy started while the first installs a
// map with a large .bin leaves the first one's files alone, says it is busy on Kill and OK and
// changes nothing; once the first has finished, or has been ended, the second may work again.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/slot_test.h"

namespace e2e {
namespace {

class OneAtATime : public SlotTest {
protected:
    // The game folder and the stored values, to show that nothing changed.
    struct State {
        std::map<std::string, std::uint64_t> files;
        std::optional<std::string> currentMap, identity;
        bool operator==(const State& other) const {
            return files == other.files && currentMap == other.currentMap && identity == other.identity;
        }
    };
    State Now() const { return {GameFiles(), ReadSetting("Current Map"), ReadSetting(kIdentityValue)}; }

    // Makes the other copy the one the checks and clicks address.
    void SwitchCopy() {
        std::swap(m_app, m_otherApp);
        std::swap(m_hDialog, m_hOtherDialog);
    }

    void TearDown() override {
        m_otherApp.reset();
        SlotTest::TearDown();
    }

    // The first copy, started on the slot of an earlier map, is held in the middle of copying the
    // large map, as a slow disk would hold it; then the second copy starts. Its start-up check
    // must leave the half-done files to the first copy.
    void SecondCopyDuringFirstsInstall(const MapFiles& large) {
        PutOldSlotFiles();
        Launch();
        ClickRow(RowOf(large));
        ClickControl(kOkButton);
        ASSERT_TRUE(WaitForStagedFile(1)) << "the install was never seen at work";
        ASSERT_TRUE(m_app->Suspend());
        m_during = Now();
        ASSERT_TRUE(WaitUntil([&] {
            const State again = Now();
            const bool settled = again == m_during;
            m_during = again;
            return settled;
        })) << "the first copy goes on writing";

        SwitchCopy();
        Launch();
        EXPECT_TRUE(Now() == m_during) << "the second copy's start changed the game folder";
    }

    std::unique_ptr<AppProcess> m_otherApp;
    HWND m_hOtherDialog = nullptr;
    State m_during;  // the game folder while the first copy is held
};

TEST_F(OneAtATime, SecondCopyLeavesTheFirstsInstallAloneAndSaysBusy) {
    const auto [small, large] = AddSmallAndLargeMaps();
    ASSERT_NO_FATAL_FAILURE(SecondCopyDuringFirstsInstall(large));
    ClickControl(kKillButton);
    ExpectMessage(kBusyText, BoxIcon::Exclamation);
    EXPECT_TRUE(Now() == m_during) << "a busy Kill changed something";
    ClickRow(RowOf(small));
    ClickControl(kOkButton);
    ExpectMessage(kBusyText, BoxIcon::Exclamation);
    EXPECT_TRUE(m_app->IsRunning()) << "a busy install keeps the window open";
    EXPECT_TRUE(Now() == m_during) << "a busy install changed something";

    SwitchCopy();
    ASSERT_TRUE(m_app->Resume());
    ExpectInstalledMap(large);
    EXPECT_TRUE(WaitUntilClosed());
    ExpectOnlySlotAndLock();

    // The folder is free again.
    SwitchCopy();
    ClickControl(kKillButton);
    ExpectMessage(kKilledText, BoxIcon::Exclamation);
    ExpectSlotEmpty();
}

// The first copy ended part-way: its lock went with it, and the second copy's next install puts
// right what it left before installing.
TEST_F(OneAtATime, FirstCopyEndedSecondCopyRepairsAndInstalls) {
    const auto [small, large] = AddSmallAndLargeMaps();
    ASSERT_NO_FATAL_FAILURE(SecondCopyDuringFirstsInstall(large));
    SwitchCopy();
    m_app->Terminate();
    SwitchCopy();

    ClickRow(RowOf(small));
    ClickControl(kOkButton);
    ExpectInstalledMap(small);
    EXPECT_TRUE(WaitUntilClosed());
    ExpectOnlySlotAndLock();
}

}  // namespace
}  // namespace e2e
