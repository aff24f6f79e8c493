// Options: the settings dialog, a folder chosen in the shell's real folder browser, and the
// list rebuilt from the folders stored (or kept) when the dialog closes.
#include <algorithm>

#include "tests/e2e/harness/folder_browser.h"
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

// Opens the settings dialog with real clicks, picks a second map folder in the shell's browser,
// and checks what closing with OK or Cancel does to the list, label and stored folders. SetUp
// prepares two folders with different maps and starts the program. OpenSettings,
// BrowseToOtherFolder and CloseSettings must run in that order, since the later steps work on the
// settings window the first returns. m_otherDir and m_otherMaps hold what the list must show after
// OK.
constexpr char kSettingsCaption[] = "Set Taldrin Directories";
constexpr char kMapDirTitle[] = "Where can I find your Taldrin Map Files Dude?";
constexpr int kMapDirEdit = 1006;
constexpr int kExeDirEdit = 1007;
constexpr int kBrowseMapDir = 1008;

// Ignores letter case, since the shell may give a path back in another case: "C:\Maps" equals
// "c:\maps". Other spellings of one folder, such as a short name, still differ.
bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

class Options : public PellorinTest {
protected:
    void SetUp() override {
        // The base clears the stored settings, so it must run before StoreFolders or the folders
        // would be wiped.
        PellorinTest::SetUp();
        AddStandardMaps(2);
        m_otherDir = m_root.MakeSubfolder("moremaps");
        // Three maps here against two in the first folder, so the row count alone tells which
        // folder the list came from.
        for (const char* base : {"Bridge1", "CASTLE2", "Spires3"}) {
            m_otherMaps.push_back(MakeMap(base, std::string("Other ") + base));
            ASSERT_TRUE(WriteMap(m_otherDir, m_otherMaps.back()));
        }
        // The second entry, so the stored map is not row 0, the row the tests expect highlighted
        // after a rebuild.
        m_stored = ListedEntries()[1];
        StoreFolders(m_stored);
        Launch();
        ExpectListShows(ListedEntries());
    }

    void ClickIn(HWND window, int id) {
        // The click is real input at a screen position; a window lying on top would receive it
        // instead.
        BringToFront(window);
        Click(CentreOf(WindowScreenRect(GetDlgItem(window, id))));
    }

    // Opens the settings dialog; checks it shows the stored folders.
    HWND OpenSettings() {
        ClickControl(kOptionsButton);
        HWND settings = WaitForTopLevel(m_app->Id(), "#32770", kSettingsCaption, 10000);
        EXPECT_NE(settings, nullptr) << "no settings dialog";
        // ASSERT macros cannot be used in a function that returns a value, so failure comes back
        // as null and the callers assert on it.
        if (!settings) return nullptr;
        EXPECT_TRUE(SamePath(ControlText(GetDlgItem(settings, kMapDirEdit)), m_mapDir));
        EXPECT_TRUE(SamePath(ControlText(GetDlgItem(settings, kExeDirEdit)), m_gameDir));
        return settings;
    }

    // Chooses the other map folder in the folder browser of button 1008.
    void BrowseToOtherFolder(HWND settings) {
        ClickIn(settings, kBrowseMapDir);
        HWND browser = nullptr, tree = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            // The browser is recognised by the tree control inside it, and its title is checked
            // separately afterwards.
            for (HWND window : TopLevelWindows(m_app->Id()))
                for (HWND child : ChildWindows(window))
                    if (ClassName(child) == "SysTreeView32") {
                        browser = window;
                        tree = child;
                        return true;
                    }
            return false;
        })) << "no folder browser";
        bool titled = false;
        for (HWND child : ChildWindows(browser)) titled = titled || ControlText(child) == kMapDirTitle;
        EXPECT_TRUE(titled) << "the browser does not ask its question";
        // The tree belongs to the program's process, so the helper needs that process's handle
        // besides the window.
        RemoteTree remote(m_app->Handle(), tree);
        ASSERT_TRUE(remote.Valid());
        ASSERT_TRUE(SelectFolderInBrowser(remote, m_otherDir)) << m_otherDir << " not in the tree";
        ClickIn(browser, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); })) << "the browser stayed open";
        EXPECT_TRUE(WaitUntil([&] {
            return SamePath(ControlText(GetDlgItem(settings, kMapDirEdit)), m_otherDir);
        })) << "the map folder field does not show the chosen folder";
    }

    void CloseSettings(HWND settings, int button) {
        ClickIn(settings, button);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(settings); }));
    }

    std::string m_otherDir;
    std::vector<MapFiles> m_otherMaps;
    std::string m_stored;
};

TEST_F(Options, BrowseAndOkStoresFolderAndRebuildsList) {
    HWND settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    BrowseToOtherFolder(settings);
    CloseSettings(settings, IDOK);

    const std::vector<std::string> rows = EntriesInFolderOrder(m_otherDir, m_otherMaps);
    ExpectListShows(rows);
    // Read once without waiting; ExpectListShows above has already waited for the rebuilt list.
    EXPECT_EQ(ListCount(), 3);
    EXPECT_EQ(ListSelection(), 0) << "the first row is highlighted after the rebuild";
    EXPECT_TRUE(SamePath(ReadSetting("MapDir").value_or(""), m_otherDir));
    // Compared exactly, unlike MapDir, because this folder was not chosen anew in the shell.
    EXPECT_EQ(ReadSetting("ExeDir"), m_gameDir);
    // The selection and the label keep what they held: OK still means the stored entry.
    ExpectLabelShows(kSelectedLabel, m_stored);

    // Clicks the last of the three rows, then finds the map behind rows[2] to know which bytes the
    // slot must hold.
    ClickRow(2);
    ClickControl(kOkButton);
    ExpectInstalled(*std::find_if(m_otherMaps.begin(), m_otherMaps.end(),
                                  [&](const MapFiles& map) { return map.Entry() == rows[2]; }));
    EXPECT_TRUE(WaitUntilClosed());
}

TEST_F(Options, BrowseAndExitKeepsStoredFolders) {
    HWND settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    BrowseToOtherFolder(settings);
    CloseSettings(settings, IDCANCEL);

    EXPECT_EQ(ReadSetting("MapDir"), m_mapDir);
    EXPECT_EQ(ReadSetting("ExeDir"), m_gameDir);
    ExpectListShows(ListedEntries());
    EXPECT_EQ(ListCount(), 2) << "the rebuilt list holds each map once";
    EXPECT_EQ(ListSelection(), 0);
    ExpectLabelShows(kSelectedLabel, m_stored);
}

}  // namespace
}  // namespace e2e
