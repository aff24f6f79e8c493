// The system menu's get-map item against nginx on loopback (started by with_map_site.sh): a code
// typed, the map fetched from the stored sources, listed and selected, and OK installs it; the
// importer's question before it replaces a map of that name; the sources that failed named in one
// message with the map folder unchanged; Cancel during a slow download leaves nothing behind.
#include <algorithm>
#include <cstdlib>

#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/pellorin_test.h"

#include <commctrl.h>

namespace e2e {
namespace {

constexpr char kGetCaption[] = "Get map by code";
constexpr int kCodeEdit = 1020;
constexpr int kProgressBar = 1021;

// The README's test vector, whose code was worked out by hand from its bytes.
const MapFiles kVector{"vector", "Test Vector", "Name=Test Vector\r\n", std::string("\x00\x01\x02\x03", 4)};
const char kVectorCode[] = "F2P6V-6M95G";

// The folder nginx serves, as this program names it, and its URL.
std::string SiteFolder() {
    const char* unix = std::getenv("PELLORIN_E2E_SITE_DIR");
    std::string path = std::string("Z:") + (unix ? unix : "");
    for (char& c : path) c = c == '/' ? '\\' : c;
    return path;
}
std::string SiteUrl() {
    const char* url = std::getenv("PELLORIN_E2E_SITE_URL");
    return url ? url : "";
}

// Runs the Windows command line and gives its exit code.
DWORD RunCli(const std::string& arguments) {
    std::string line = "\"" + WindowsPath(PELLORIN_CLI_EXE) + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process)) {
        return GetLastError() | 0x80000000u;
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The maps and other files of the folder, without the hidden folders of the program's caches.
std::vector<std::string> MapFolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : ListFolder(folder, "*")) {
        if (name != "." && name != ".." && name != ".pellorin-sources" && name != ".pellorin-codes-windows")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The dialog's controls where its template puts them, in dialog units.
const struct {
    int id;
    const char* what;
    DialogUnitsRect place;
} kGetControls[] = {
    {kCodeEdit, "the code", {100, 7, 113, 12}}, {kProgressBar, "the progress bar", {7, 27, 206, 10}},
    {1022, "the status", {7, 43, 206, 18}},     {IDOK, "Get", {109, 67, 50, 14}},
    {IDCANCEL, "Cancel", {163, 67, 50, 14}},
};

class GetMap : public PellorinTest {
protected:
    void SetUp() override {
        PellorinTest::SetUp();
        ASSERT_FALSE(SiteUrl().empty()) << "no site: run through with_map_site.sh";
    }

    // The maps published as the index under the site's folder name; the URL of that folder.
    std::string Publish(const std::string& name, const std::vector<MapFiles>& maps) {
        const std::string friendDir = m_root.MakeSubfolder("friend-" + name);
        for (const MapFiles& map : maps) EXPECT_TRUE(WriteMap(friendDir, map));
        EXPECT_EQ(RunCli("publish \"" + friendDir + "\" \"" + SiteFolder() + "\\" + name + "\""), 0u)
            << "publish " << name;
        return SiteUrl() + name + "/";
    }
    void StoreSources(const std::vector<std::string>& urls) {
        std::string value;
        for (const std::string& url : urls) value += (value.empty() ? "" : " ") + url;
        ASSERT_TRUE(WriteSetting("Sources", value));
    }

    // Alt+Space and G, the item's letter: the get-map dialog, with the focus in its code.
    HWND OpenGetMap() {
        OpenSystemMenu();
        PressKey('G');
        HWND get = WaitForTopLevel(m_app->Id(), "#32770", kGetCaption, 10000);
        EXPECT_NE(get, nullptr) << "the get-map dialog did not open";
        return get;
    }
    // Types the text into the dialog's code edit as keys (letters, digits and the dash) and
    // presses Enter, which is Get.
    void TypeCodeAndGet(HWND get, const std::string& text) {
        ASSERT_TRUE(WaitUntil([&] {
            BringToFront(get);
            return GetForegroundWindow() == get;
        })) << "the get-map dialog did not come to the front";
        for (const char c : text) {
            PressKey(c == '-' ? VK_OEM_MINUS
                              : static_cast<WORD>(std::toupper(static_cast<unsigned char>(c))));
        }
        ASSERT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(get, kCodeEdit)) == Upper(text); }))
            << "the code edit shows " << ControlText(GetDlgItem(get, kCodeEdit));
        PressKey(VK_RETURN);
    }
    static std::string Upper(std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    // Each control where the dialog manager puts its template's place at this DPI, inside the
    // dialog's client area.
    void ExpectLaidOut(HWND get) {
        const RECT client = ClientScreenRect(get);
        for (const auto& control : kGetControls) {
            const RECT shown = WindowScreenRect(GetDlgItem(get, control.id));
            // The dialog manager maps the place and the size each on their own.
            const RECT place = m_metrics.ToPixels(control.place);
            const RECT size = m_metrics.ToPixels({0, 0, control.place.cx, control.place.cy});
            EXPECT_EQ(shown.left - client.left, place.left) << control.what << " at " << m_dpi;
            EXPECT_EQ(shown.top - client.top, place.top) << control.what << " at " << m_dpi;
            EXPECT_EQ(shown.right - shown.left, size.right) << control.what << " at " << m_dpi;
            EXPECT_EQ(shown.bottom - shown.top, size.bottom) << control.what << " at " << m_dpi;
            EXPECT_LE(shown.right, client.right) << control.what << " at " << m_dpi;
            EXPECT_LE(shown.bottom, client.bottom) << control.what << " at " << m_dpi;
        }
    }
    bool WaitClosed(HWND window, DWORD timeoutMs = kDefaultTimeoutMs) {
        return WaitUntil([&] { return !IsWindow(window); }, timeoutMs);
    }
    int RowOf(const MapFiles& map) const {
        const std::vector<std::string> entries = ListedEntries();
        return static_cast<int>(std::find(entries.begin(), entries.end(), map.Entry()) - entries.begin());
    }
};

TEST_F(GetMap, GetsTheTypedCodeListsAndSelectsTheMapAndOkInstallsIt) {
    const MapFiles other = MakeMap("other", "Other");
    AddMaps({other});
    StoreFolders();
    StoreSources({SiteUrl() + "nothing/", Publish("site", {MakeMap("unrelated", "Unrelated"), kVector})});
    Launch();

    HWND get = OpenGetMap();
    ASSERT_NE(get, nullptr);
    ExpectLaidOut(get);
    TypeCodeAndGet(get, "f2p6v-6m95g");  // as a player may type it: in lower case
    ASSERT_TRUE(WaitClosed(get)) << "the dialog stayed after the get";
    m_maps.push_back(kVector);
    ASSERT_TRUE(WaitUntil([&] { return ListCount() == 2 && ListSelection() == RowOf(kVector); }))
        << "the got map is not listed and selected: " << ListCount() << " rows, row " << ListSelection();
    EXPECT_EQ(ReadFileBytes(m_mapDir + "\\vector.ini"), kVector.iniBytes);
    EXPECT_EQ(ReadFileBytes(m_mapDir + "\\vector.bin"), kVector.binBytes);
    EXPECT_EQ(MapFolderFiles(m_mapDir), (std::vector<std::string>{".pellorin-import.lock", "other.bin",
                                                                  "other.ini", "vector.bin", "vector.ini"}));
    ExpectSlotEmpty();

    ClickControl(kOkButton);
    ExpectInstalled(kVector);
}

TEST_F(GetMap, AMapOfTheSameNameIsReplacedOnlyWhenThePlayerSaysYes) {
    const MapFiles earlier{"vector", "Earlier Vector", "Name=Earlier Vector\r\n", "earlier bytes"};
    StoreFolders();
    StoreSources({Publish("site", {kVector})});
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        m_maps.clear();
        AddMaps({earlier});
        Launch();
        HWND get = OpenGetMap();
        ASSERT_NE(get, nullptr);
        TypeCodeAndGet(get, kVectorCode);
        ExpectMessage("A map named vector is already in your map folder, with other contents.\r\nReplace it?",
                      BoxIcon::Question, {"Yes", "No"}, answer);
        const bool replaced = std::string(answer) == "Yes";
        const MapFiles& kept = replaced ? kVector : earlier;
        if (!replaced) {
            ExpectMessage(std::string("The map ") + kVectorCode +
                              " was not imported: the map of that name in the map folder was kept.",
                          BoxIcon::Exclamation);
            BringToFront(get);
            PressKey(VK_ESCAPE);
        }
        ASSERT_TRUE(WaitClosed(get)) << "the dialog stayed";
        EXPECT_EQ(ReadFileBytes(m_mapDir + "\\vector.ini"), kept.iniBytes);
        EXPECT_EQ(ReadFileBytes(m_mapDir + "\\vector.bin"), kept.binBytes);
        EXPECT_EQ(ListCount(), 1);
        if (replaced) {
            EXPECT_TRUE(WaitUntil([&] { return ListSelection() == 0; })) << "the got map is not selected";
        }
        m_app.reset();
    }
}

TEST_F(GetMap, AFailureNamesEachSourceAndWhyAndTheMapFolderStaysAsItWas) {
    AddMaps({MakeMap("other", "Other")});
    StoreFolders();
    const std::string missing = SiteUrl() + "missing/";
    const std::string stopped = "http://127.0.0.1:1/";  // nothing listens on port 1
    StoreSources({missing, stopped});
    Launch();
    const std::vector<std::string> before = MapFolderFiles(m_mapDir);

    HWND get = OpenGetMap();
    ASSERT_NE(get, nullptr);
    TypeCodeAndGet(get, "hello");
    ExpectMessage(
        "\"HELLO\" is not a map code. A code is ten letters and digits with a dash after the "
        "fifth, as F2P6V-6M95G.",
        BoxIcon::Exclamation);
    EXPECT_FALSE(FileExists(m_mapDir + "\\.pellorin-sources")) << "a source was asked for an invalid code";

    SendMessageA(GetDlgItem(get, kCodeEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    TypeCodeAndGet(get, kVectorCode);
    ExpectMessage(std::string("The map ") + kVectorCode + " was not got: no source lists the map " +
                      kVectorCode + ".\r\n\r\nTried:\r\n" + missing +
                      "index.json: the server answered 404\r\n" + stopped +
                      "index.json: could not connect to the server",
                  BoxIcon::Exclamation);
    EXPECT_TRUE(IsWindow(get)) << "the dialog closed after the failure";
    EXPECT_EQ(MapFolderFiles(m_mapDir), before);
    BringToFront(get);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitClosed(get)) << "Esc did not close the dialog";
    EXPECT_EQ(ListCount(), 1);
    ASSERT_TRUE(m_app->IsRunning());
}

TEST_F(GetMap, CancelStopsASlowDownloadAndLeavesNothingInTheMapFolder) {
    AddMaps({MakeMap("other", "Other")});
    StoreFolders();
    MapFiles big = kVector;  // its code is read from the index
    big.base = "bigmap";
    big.binBytes.assign(4 << 20, '\0');
    for (size_t i = 0; i < big.binBytes.size(); ++i) big.binBytes[i] = static_cast<char>((i * 131) >> 7);
    Publish("big", {big});
    const std::optional<std::string> index = ReadFileBytes(SiteFolder() + "\\big\\index.json");
    ASSERT_TRUE(index.has_value());
    const size_t at = index->find("\"code\":\"");
    ASSERT_NE(at, std::string::npos) << *index;
    const std::string code = index->substr(at + 8, 11);
    StoreSources({SiteUrl() + "slow/big/"});  // nginx gives that folder at 64 KB a second
    Launch();
    const std::vector<std::string> before = MapFolderFiles(m_mapDir);

    HWND get = OpenGetMap();
    ASSERT_NE(get, nullptr);
    TypeCodeAndGet(get, code);
    HWND progress = GetDlgItem(get, kProgressBar);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(progress, PBM_GETPOS, 0, 0) > 0; }))
        << "the progress bar did not move";
    const LRESULT moved = SendMessageA(progress, PBM_GETPOS, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(progress, PBM_GETPOS, 0, 0) > moved; }))
        << "the progress bar stopped at " << moved;
    EXPECT_TRUE(FileExists(m_mapDir + "\\.pellorin-get")) << "no download was under way";
    HWND cancel = GetDlgItem(get, IDCANCEL);
    BringToFront(get);
    Click(CentreOf(WindowScreenRect(cancel)));
    EXPECT_TRUE(WaitClosed(get, 5000)) << "Cancel did not stop the download within 5 s";
    EXPECT_EQ(MapFolderFiles(m_mapDir), before);
    EXPECT_EQ(ListCount(), 1);
    ASSERT_TRUE(m_app->IsRunning());
}

}  // namespace
}  // namespace e2e
