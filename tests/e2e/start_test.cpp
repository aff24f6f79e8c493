// Starting the program: what the list and the labels show for what is stored, and what OK
// does before the player has chosen anything.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

using Start = PellorinTest;

TEST_F(Start, WithNothingStoredAsksForSettings) {
    Launch();
    ExpectListShows({"Press Settings!!"});
    EXPECT_EQ(ListCount(), 1);
    // LB_ERR is -1, so the placeholder is listed as row 0 without being selected.
    EXPECT_EQ(ListSelection(), LB_ERR) << "no row is highlighted at first";
    ExpectLabelShows(kSelectedLabel, "");
    ExpectLabelShows(kCaptionLabel, "Current Map");

    ClickControl(kOkButton);
    ExpectMessage(kNoSelectionText, BoxIcon::Exclamation);
    EXPECT_TRUE(m_app->IsRunning()) << "OK without a selection keeps the window open";
    // has_value() is true even for a stored empty string, so this also catches an OK that writes
    // blank settings.
    EXPECT_FALSE(ReadSetting("MapDir").has_value());
    EXPECT_FALSE(ReadSetting("Current Map").has_value());
}

TEST_F(Start, WithStoredMapShowsItAndOkClosesWithoutCopying) {
    AddStandardMaps(3);
    const std::string stored = ListedEntries()[1];
    StoreFolders(stored);
    // With known files already in the slot, a copy made by OK would show as a change in
    // ExpectOldSlotFiles.
    PutOldSlotFiles();
    Launch();
    ExpectLabelShows(kSelectedLabel, stored);
    ExpectListShows(ListedEntries());

    ClickControl(kOkButton);
    ExpectClosesSilently();
    ExpectOldSlotFiles();
    EXPECT_EQ(ReadSetting("Current Map"), stored);
}

TEST_F(Start, WithEmptyMapFolderShowsNoMapFilesAndRefusesIt) {
    StoreFolders();
    Launch();
    ExpectListShows({"No map files :-("});
    // The placeholder is an ordinary row that can be selected, and the label then shows its text;
    // OK has to recognise that this is no map and refuse it.
    ClickRow(0);
    ExpectLabelShows(kSelectedLabel, "No map files :-(");
    ClickControl(kOkButton);
    ExpectMessage(kNoMapsText, BoxIcon::Exclamation);
    EXPECT_TRUE(m_app->IsRunning());
    ExpectSlotEmpty();
    // Absent, not just empty: a stored empty string would compare unequal to std::nullopt.
    EXPECT_EQ(ReadSetting("Current Map"), std::nullopt);
}

TEST_F(Start, WithoutGameFolderRefusesToInstall) {
    AddStandardMaps(2);
    // Only the game folder is blank, so row 0 is a real map and the refusal can come only from the
    // missing destination.
    ASSERT_TRUE(StoreSettings(m_mapDir, ""));
    Launch();
    ClickRow(0);
    ClickControl(kOkButton);
    ExpectMessage(kNoExeDirText, BoxIcon::Exclamation);
    EXPECT_TRUE(m_app->IsRunning());
    EXPECT_EQ(ReadSetting("Current Map"), std::nullopt);
}

}  // namespace
}  // namespace e2e
