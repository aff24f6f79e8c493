// Filling the list: rows in the folder's order, the first one highlighted, each map once after
// a refresh; an .ini that cannot be read ends the fill with the rows before it kept; and an .ini
// of gigabytes without a line feed lists by its name while every other map lists and installs.
#include "tests/e2e/harness/unreadable_file.h"
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

class Fill : public PellorinTest {
protected:
    int TopRow() const { return static_cast<int>(SendMessageA(Control(kMapList), LB_GETTOPINDEX, 0, 0)); }

    std::vector<std::string> RowsFrom(const std::vector<std::string>& rows, int top) const {
        return {rows.begin() + top, rows.end()};
    }

    // Options, then Exit: the refresh of the list that is already filled.
    void RefreshThroughOptions() {
        ClickControl(kOptionsButton);
        HWND settings = WaitForTopLevel(m_app->Id(), "#32770", "Set Taldrin Directories", 10000);
        ASSERT_NE(settings, nullptr);
        BringToFront(settings);
        Click(CentreOf(WindowScreenRect(GetDlgItem(settings, IDCANCEL))));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(settings); }));
    }
};

TEST_F(Fill, RowsComeInFolderOrderWithTheFirstHighlighted) {
    AddStandardMaps(12);
    StoreFolders();
    Launch();
    const std::vector<std::string> rows = ListedEntries();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(ListCount(), 12);
    EXPECT_EQ(ListSelection(), 0);
    ExpectListShows(rows);

    // End moves to the last row and scrolls it into view: the rows below the first page.
    PressKeyInMain(VK_END);
    ExpectLabelShows(kSelectedLabel, rows.back());
    ASSERT_TRUE(WaitUntil([&] { return TopRow() > 0; }));
    ExpectListShows(RowsFrom(rows, TopRow()));

    RefreshThroughOptions();
    EXPECT_EQ(ListCount(), 12) << "a refresh lists each map once";
    EXPECT_EQ(ListSelection(), 0);
    EXPECT_EQ(TopRow(), 0);
    ExpectListShows(rows);
    ExpectLabelShows(kSelectedLabel, rows.back());
}

TEST_F(Fill, UnreadableIniKeepsTheRowsBeforeIt) {
    AddStandardMaps(8);
    const std::string broken = m_mapDir + "\\midway.ini";
    const UnreadableFile unreadable(broken);
    ASSERT_TRUE(unreadable.Made()) << "cannot make an unreadable file here";
    // The folder's order decides which rows come before the broken file; it must have some
    // before and some after it.
    std::vector<std::string> names = ListFolder(m_mapDir, "*.ini");
    for (size_t next = 8; names.front() == "midway.ini" || names.back() == "midway.ini"; ++next) {
        ASSERT_LT(next, 12u) << "the folder order keeps the broken file at an end";
        AddStandardMaps(1, next);
        names = ListFolder(m_mapDir, "*.ini");
    }
    StoreFolders();
    const std::vector<std::string> all = ListedEntries();
    size_t before = 0;
    while (names[before] != "midway.ini") ++before;
    const std::vector<std::string> kept(all.begin(), all.begin() + before);
    const std::string message = broken + ": " + SystemText(ReadErrorCode(broken));

    Launch();
    ExpectMessage(message, BoxIcon::Exclamation);
    EXPECT_EQ(ListCount(), static_cast<int>(before));
    ExpectListShows(kept);  // the list draws again after the fill
    ClickRow(static_cast<int>(before) - 1);
    ExpectLabelShows(kSelectedLabel, kept.back());

    RefreshThroughOptions();
    ExpectMessage(message, BoxIcon::Exclamation);
    EXPECT_EQ(ListCount(), static_cast<int>(before));
    ExpectListShows(kept);
}

// A 3 GiB file (sparse: it costs no disk) is one line to a reader that reads whole lines, more
// than a 32-bit program can hold.
bool MakeEndlessIni(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    size.QuadPart = 3LL << 30;
    const bool made = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return made;
}

TEST_F(Fill, EndlessIniListsByItsNameAndTheOthersStillInstall) {
    AddStandardMaps(6);
    MapFiles endless = MakeMap("endless", "");
    ASSERT_TRUE(MakeEndlessIni(m_mapDir + "\\endless.ini"));
    ASSERT_TRUE(WriteFileBytes(m_mapDir + "\\endless.bin", endless.binBytes));
    m_maps.push_back(endless);
    StoreFolders();
    Launch();
    const std::vector<std::string> rows = ListedEntries();
    ASSERT_EQ(ListCount(), 7) << "every map lists";
    ExpectListShows(rows);

    // The last row of the folder's order comes after the endless file, or is it; a row that is
    // not the endless one installs.
    const int last = static_cast<int>(rows.size()) - 1;
    const int row = rows[last] == "endless" ? last - 1 : last;
    ClickRow(row);
    ClickControl(kOkButton);
    ExpectInstalled(Map(rows[row]));
    EXPECT_TRUE(WaitUntilClosed());
}

}  // namespace
}  // namespace e2e
