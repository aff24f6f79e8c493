// Choosing and installing a map: a click shows the entry, OK installs and closes, a
// double-click installs and stays, a refused or failing install keeps the window open.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

using Install = PellorinTest;

// Changes the bytes of the file but keeps its size and write time, which identify an installed
// map: a copy over it would show, "already installed" still holds.
bool MarkKeepingSizeAndTime(const std::string& path) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME written;
    DWORD done = 0;
    const char mark = '#';
    const bool marked = GetFileTime(file, nullptr, nullptr, &written) &&
                        WriteFile(file, &mark, 1, &done, nullptr) && done == 1 &&
                        SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    return marked;
}

TEST_F(Install, ClickShowsEntryInLabelOnly) {
    AddStandardMaps(4);
    StoreFolders();
    Launch();
    const std::vector<std::string> entries = ListedEntries();
    ExpectLabelShows(kSelectedLabel, "");
    // The longest entry first: the next, shorter one must erase it completely.
    size_t longest = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].size() > entries[longest].size()) longest = i;
    const int other = longest == 0 ? 1 : 0;
    ClickRow(static_cast<int>(longest));
    ExpectLabelShows(kSelectedLabel, entries[longest]);
    ClickRow(other);
    ExpectLabelShows(kSelectedLabel, entries[other]);
    ExpectListShows(entries);  // the selection shows only in the label
    EXPECT_EQ(ReadSetting("Current Map"), std::nullopt) << "a click stores nothing";
    ExpectSlotEmpty();
}

TEST_F(Install, OkInstallsThenCloses) {
    AddStandardMaps(5);
    StoreFolders();
    PutOldSlotFiles();
    Launch();
    const std::string entry = ListedEntries()[3];
    ClickRow(3);
    ExpectLabelShows(kSelectedLabel, entry);
    ClickControl(kOkButton);
    ExpectInstalled(Map(entry));
    EXPECT_TRUE(WaitUntilClosed()) << "the window closes after the success message";
}

TEST_F(Install, DoubleClickInstallsAndStaysOpen) {
    AddStandardMaps(3);
    StoreFolders();
    Launch();
    const std::string entry = ListedEntries()[2];
    DoubleClickRow(2);
    ExpectInstalled(Map(entry));
    ExpectLabelShows(kSelectedLabel, entry);
    ASSERT_TRUE(m_app->IsRunning()) << "a double-click never closes the window";

    // OK on the entry just installed closes at once and copies nothing again.
    MapFiles marked = Map(entry);
    marked.binBytes[0] = '#';
    ASSERT_TRUE(MarkKeepingSizeAndTime(SlotPath("bin")));
    ClickControl(kOkButton);
    ExpectClosesSilently();
    ExpectSlotHolds(marked);
}

// A map folder with one map lacking its .bin: the install fails with the system's text and
// leaves the game folder as it was.
TEST_F(Install, MissingMapFileFailsAndKeepsGameFolder) {
    AddStandardMaps(2);
    const std::string entry = ListedEntries()[0];
    const std::string bin = m_mapDir + "\\" + Map(entry).base + ".bin";
    ASSERT_TRUE(DeleteFileA(bin.c_str()));
    StoreFolders();
    PutOldSlotFiles();
    Launch();
    ClickRow(0);
    ClickControl(kOkButton);
    ExpectMessage(CopyErrorText(bin), BoxIcon::Exclamation);
    EXPECT_TRUE(m_app->IsRunning()) << "a failed install keeps the window open";
    ExpectOldSlotFiles();
    ExpectLabelShows(kSelectedLabel, entry);
}

// A slot file held open by the game: the install fails with the system's text for a file in
// use, and changes nothing.
TEST_F(Install, SlotFileInUseFailsAndKeepsGameFolder) {
    AddStandardMaps(2);
    StoreFolders();
    PutOldSlotFiles();
    HANDLE held = CreateFileA(SlotPath("ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Launch();
    const std::string entry = ListedEntries()[1];
    DoubleClickRow(1);
    ExpectFileInUseMessage();
    CloseHandle(held);
    ExpectOldSlotFiles();
    EXPECT_NE(ReadSetting("Current Map"), entry);

    // Once the game lets go, OK installs the same entry and closes.
    ClickControl(kOkButton);
    ExpectInstalled(Map(entry));
    EXPECT_TRUE(WaitUntilClosed());
}

}  // namespace
}  // namespace e2e
