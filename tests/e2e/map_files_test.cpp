// Every row installs its own map's files, whatever the name: long names, names with dots, names
// that list alike; and so do the selection made at start-up and the one kept across Options.
#include "tests/e2e/harness/file_fixture.h"
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/slot_test.h"

namespace e2e {
namespace {

struct NamePair {
    const char* label;
    MapFiles first, second;
};

// Names the case in failure messages.
void PrintTo(const NamePair& value, std::ostream* os) { *os << value.label; }

// Two maps whose names the list cuts to the same base name.
const NamePair kNamePairs[] = {
    {"LongerThanFifteen", MakeMap("verylongmapfilename", "Long"), MakeMap("verylongmapfile", "Short")},
    {"Dots", MakeMap("desert_v1.0", "Dune Sea"), MakeMap("desert_v1.1", "Dune Sea II")},
    // Both rows show the same text.
    {"DifferAfterFifteen", MakeMap("verylongmapfile_a", "Twins"), MakeMap("verylongmapfile_b", "Twins")},
};

class OwnFiles : public SlotTest, public ::testing::WithParamInterface<NamePair> {};

TEST_P(OwnFiles, EachRowInstallsItsOwnFiles) {
    const NamePair& pair = GetParam();
    AddMaps({pair.first, pair.second});
    StoreFolders();
    PutOldSlotFiles();
    for (const MapFiles* map : {&pair.first, &pair.second}) {
        Launch();
        ClickRow(RowOf(*map));
        ExpectLabelShows(kSelectedLabel, map->Entry());
        ClickControl(kOkButton);
        ExpectInstalledMap(*map);
        EXPECT_TRUE(WaitUntilClosed());
    }
}

INSTANTIATE_TEST_SUITE_P(Names, OwnFiles, ::testing::ValuesIn(kNamePairs),
                         [](const auto& info) { return std::string(info.param.label); });

using StartSelection = SlotTest;

// The stored map is its own file: OK at start closes only when that file is in the slot, and
// a row of the same text is another map.
TEST_F(StartSelection, IsTheInstalledFileNotItsText) {
    const MapFiles first = kNamePairs[2].first, second = kNamePairs[2].second;
    AddMaps({first, second});
    StoreFolders();
    Launch();
    DoubleClickRow(RowOf(second));
    ExpectInstalledMap(second);
    PressKeyInMain(VK_ESCAPE);
    ExpectClosesSilently();

    Launch();
    ExpectLabelShows(kSelectedLabel, second.Entry());
    ClickControl(kOkButton);
    ExpectClosesSilently();
    EXPECT_TRUE(SlotHolds(second));

    Launch();
    ClickRow(RowOf(first));
    ClickControl(kOkButton);
    ExpectInstalledMap(first);
    EXPECT_TRUE(WaitUntilClosed());
}

// A newer file under the same name lists with the same text, but is not what the slot holds.
TEST_F(StartSelection, ReplacedMapFileIsInstalledAgain) {
    MapFiles map = MakeMap("verylongmapfilename", "Long");
    AddMaps({map});
    StoreFolders();
    Launch();
    DoubleClickRow(0);
    ExpectInstalledMap(map);
    PressKeyInMain(VK_ESCAPE);
    ExpectClosesSilently();

    map.binBytes += " and a newer part";
    ASSERT_TRUE(WriteFileBytes(MapPath(map, "bin"), map.binBytes));
    Launch();
    ExpectLabelShows(kSelectedLabel, map.Entry());
    ClickControl(kOkButton);
    ExpectInstalledMap(map);
    EXPECT_TRUE(WaitUntilClosed());
}

// An entry stored by an older version, without the identity of its file: found by its text.
TEST_F(StartSelection, WithoutStoredIdentityWorksByText) {
    const MapFiles map = MakeMap("Canyon7", "Red Canyon");
    AddMaps({map});
    StoreFolders(map.Entry());
    PutOldSlotFiles();
    Launch();
    ClickControl(kOkButton);
    ExpectClosesSilently();
    ExpectOldSlotFiles();
}

using OptionsSelection = SlotTest;

// The selection outlives the list's rebuild with its file, even when the rows have moved.
TEST_F(OptionsSelection, KeepsItsFile) {
    const MapFiles first = kNamePairs[2].first, second = kNamePairs[2].second;
    const MapFiles exact = MakeMap("verylongmapfile", "Twins");  // the name the text gives
    AddMaps({first, second, exact});
    StoreFolders();
    Launch();
    ClickRow(RowOf(second));
    ClickControl(kOptionsButton);
    HWND settings = WaitForTopLevel(m_app->Id(), "#32770", "Set Taldrin Directories", 10000);
    ASSERT_NE(settings, nullptr) << "no settings dialog";
    // Meanwhile the first map leaves the folder, so the rows after it move up.
    ASSERT_TRUE(DeleteFileA(MapPath(first, "ini").c_str()));
    ASSERT_TRUE(DeleteFileA(MapPath(first, "bin").c_str()));
    BringToFront(settings);
    Click(CentreOf(WindowScreenRect(GetDlgItem(settings, IDCANCEL))));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(settings); }));
    ASSERT_TRUE(WaitUntil([&] { return ListCount() == 2; })) << "the list was not rebuilt";

    ExpectLabelShows(kSelectedLabel, second.Entry());
    ClickControl(kOkButton);
    ExpectInstalledMap(second);
    EXPECT_TRUE(WaitUntilClosed());
}

}  // namespace
}  // namespace e2e
