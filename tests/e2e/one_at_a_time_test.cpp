// Two copies of the program on one game folder: a second copy started while the first installs a
// map with a large .bin leaves the first one's files alone, says it is busy on Kill and OK and
// changes nothing; once the first has finished, the second may work again.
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

    std::unique_ptr<AppProcess> m_otherApp;
    HWND m_hOtherDialog = nullptr;
};

TEST_F(OneAtATime, SecondCopyLeavesTheFirstsInstallAloneAndSaysBusy) {
    const auto [small, large] = AddSmallAndLargeMaps();
    PutOldSlotFiles();
    Launch();
    ClickRow(RowOf(large));
    ClickControl(kOkButton);
    ASSERT_TRUE(WaitForStagedFile(1)) << "the install was never seen at work";
    // The first copy is held in the middle of its copy, as a slow disk would hold it.
    ASSERT_TRUE(m_app->Suspend());
    State during = Now();
    ASSERT_TRUE(WaitUntil([&] {
        const State again = Now();
        const bool settled = again == during;
        during = again;
        return settled;
    })) << "the first copy goes on writing";

    SwitchCopy();
    Launch();  // its start-up check must take the half-done files for the first copy's
    EXPECT_TRUE(Now() == during) << "the second copy's start changed the game folder";
    ClickControl(kKillButton);
    ExpectMessage(kBusyText, BoxIcon::Exclamation);
    EXPECT_TRUE(Now() == during) << "a busy Kill changed something";
    ClickRow(RowOf(small));
    ClickControl(kOkButton);
    ExpectMessage(kBusyText, BoxIcon::Exclamation);
    EXPECT_TRUE(m_app->IsRunning()) << "a busy install keeps the window open";
    EXPECT_TRUE(Now() == during) << "a busy install changed something";

    SwitchCopy();
    ASSERT_TRUE(m_app->Resume());
    ExpectInstalledMap(large);
    EXPECT_TRUE(WaitUntilClosed());
    ExpectOnlySlotAndLock();

    // The folder is free again.
    SwitchCopy();
    ClickControl(kKillButton);
    ExpectMessage(kRemovedText, BoxIcon::Exclamation);
    ExpectSlotEmpty();
}

}  // namespace
}  // namespace e2e
