// The scenario fixture: folders, settings, the running program, and the checks.
#include "tests/e2e/pellorin_test.h"

#include <algorithm>
#include <cstdlib>

#include "tests/e2e/harness/bmp_file.h"
#include "tests/e2e/harness/scaled_picture.h"
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"

namespace e2e {

// Sets up folders and settings for a scenario, runs the program, feeds it real mouse and keyboard
// input, and checks its messages, pixels, slot files and stored values. The constructor makes the
// folders and SetUp clears the settings; a test then adds maps and stores folders before Launch
// sets m_app and m_hDialog, on which the input and window checks depend. Label, list and button
// checks capture the screen repeatedly until it matches or time runs out, while file and settings
// checks read once, so they belong after something that waits.
const char kNoSelectionText[] =
    "Please Select a Map From the List then Press OK\r\nYou may also Double Click to select a "
    "Map.\r\n";
// ExpectMessage compares whole strings, so the line breaks and the quote mark near the end count
// too.
const char kNoExeDirText[] =
    "Dude! You need to set your Taldrin Executable Dir.\r\nClick the Settings button'.";
const char kNoMapsText[] =
    "Dude! You need to set the directory where your .maps are\r\nClick the Settings button.";
const char kKilledText[] = "SCM01EA Files deleted, you may now play Green Acres.";

const SkinButton kSkinButtons[4] = {
    {kOkButton, "OK", {30, 190, 50, 14}},
    {kCancelButton, "CANCEL", {145, 190, 50, 14}},
    {kOptionsButton, "OPTIONS", {145, 20, 50, 14}},
    {kKillButton, "KILL", {30, 20, 50, 14}},
};

namespace {

// Launch applies this limit twice, to the window and then to the list, so it can wait up to a
// minute.
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kScreenTimeoutMs = 5000;

const std::pair<const char*, const char*> kStandardMaps[] = {
    {"RIVERS1", "Twin Rivers"},     {"Desert2", "Dune Sea"},      {"glacier", "Frozen Pass"},
    {"ISLES03", "Archipelago"},     {"Canyon7", "Red Canyon"},    {"MARSH01", "Fen of Sorrows"},
    {"ForestA", "Whispering Wood"}, {"PLAINS9", "Green Fields"},  {"vulcan1", "Fire Mountain"},
    {"Coast04", "Harbour Run"},     {"Tundra2", "Endless White"}, {"Valley5", "Hidden Valley"},
};

const char kOldSlotIni[] = "[Scenario]\r\nName=Green Acres\r\n";
// Ends in two control bytes, so a copy that treats the file as text can be noticed.
const char kOldSlotBin[] = "original slot bin\x01\x02";

}  // namespace

std::string InstalledText(const std::string& entry) {
    return entry + " transfered to scm01ea\r\n Select 'Green Acres' to play this map.";
}

// An unreadable file fails the test but still returns an empty image, so callers must cope with a
// width of 0.
Image ResourceBitmap(const std::string& name) {
    const std::string path = WindowsPath(std::string(PELLORIN_RES_DIR) + "/" + name + ".bmp");
    std::optional<Image> image = LoadBmpFile(path);
    EXPECT_TRUE(image.has_value()) << "cannot read " << path;
    return image.value_or(Image{});
}

std::string SystemText(DWORD error) {
    // Starts empty, so an error number without a system text gives an empty string. 0x0409 asks
    // for US English.
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error, 0x0409, text, sizeof text, nullptr);
    return text;
}

// Performs the copy for real, so the text matches the error this system gives. A copy that
// succeeds yields an empty string.
std::string CopyErrorText(const std::string& source) {
    TempFolder scratch("copy");
    if (CopyFileA(source.c_str(), (scratch.Path() + "\\scratch").c_str(), FALSE)) return {};
    // The error is read before scratch is destroyed, as its clean-up could replace the last error.
    return SystemText(GetLastError());
}

PellorinTest::PellorinTest() : m_root("e2e"), m_dpi(ScreenDpi()) {
    m_mapDir = m_root.MakeSubfolder("maps");
    m_gameDir = m_root.MakeSubfolder("game");
}

void PellorinTest::SetUp() {
    // Checked here because ASSERT macros cannot be used in the constructor, where the folder is
    // made.
    ASSERT_FALSE(m_root.Path().empty());
    ASSERT_TRUE(m_metrics.Valid());
    ASSERT_TRUE(ClearSettings());
}

void PellorinTest::TearDown() {
    // Let go of the program before clearing the settings, so the clearing comes last.
    m_app.reset();
    ClearSettings();
}

void PellorinTest::AddMaps(const std::vector<MapFiles>& maps) {
    for (const MapFiles& map : maps) {
        ASSERT_TRUE(WriteMap(m_mapDir, map)) << map.base;
        // Recorded after the files are written, so m_maps, from which ListedEntries builds the
        // expected rows, holds no map whose writing failed.
        m_maps.push_back(map);
    }
}

// Stops at the end of the table: first 10 and count 5 add just the entries 10 and 11 of the
// twelve.
void PellorinTest::AddStandardMaps(size_t count, size_t first) {
    std::vector<MapFiles> maps;
    for (size_t i = first; i < first + count && i < std::size(kStandardMaps); ++i)
        maps.push_back(MakeMap(kStandardMaps[i].first, kStandardMaps[i].second));
    AddMaps(maps);
}

std::vector<std::string> PellorinTest::ListedEntries() const {
    return EntriesInFolderOrder(m_mapDir, m_maps);
}

void PellorinTest::StoreFolders(const std::optional<std::string>& currentMap) {
    ASSERT_TRUE(StoreSettings(m_mapDir, m_gameDir, currentMap));
}

std::string PellorinTest::ExePath() const {
    // A run as another user works on a copy of the program that user may read.
    const char* copy = std::getenv("PELLORIN_E2E_EXE");
    // An empty variable counts as unset and falls back to the path fixed at build time.
    return copy && *copy ? copy : PELLORIN_EXE;
}

// Replaces m_app and m_hDialog, so a test that runs two copies must move the first pair aside
// beforehand.
void PellorinTest::Launch(const std::string& arguments) {
    m_app = std::make_unique<AppProcess>(ExePath(), arguments);
    ASSERT_TRUE(m_app->Started()) << "cannot start " << ExePath();
    m_hDialog = WaitForTopLevel(m_app->Id(), "#32770", kMainCaption, kStartTimeoutMs);
    ASSERT_NE(m_hDialog, nullptr) << "the main window did not appear";
    // The window can exist before its rows do. A scenario that expects an empty list therefore
    // cannot start through here.
    ASSERT_TRUE(WaitUntil([&] { return ListCount() > 0; }, kStartTimeoutMs)) << "the list was not filled";
}

bool PellorinTest::WaitUntilClosed() { return m_app && m_app->WaitForExit(10000); }

HWND PellorinTest::Control(int id) const { return GetDlgItem(m_hDialog, id); }

// SendMessageA blocks until the program answers, so this must not be called while the program is
// suspended.
int PellorinTest::ListCount() const {
    return static_cast<int>(SendMessageA(Control(kMapList), LB_GETCOUNT, 0, 0));
}

// Gives LB_ERR, which is -1, when no row is selected.
int PellorinTest::ListSelection() const {
    return static_cast<int>(SendMessageA(Control(kMapList), LB_GETCURSEL, 0, 0));
}

int PellorinTest::RowHeight() const { return ScaledLength(kRowHeight, m_dpi); }

void PellorinTest::OpenSystemMenu() {
    EXPECT_TRUE(WaitUntil([&] {
        // Asked again on each try, because Alt+Space goes to whichever window is in front when the
        // keys are pressed.
        BringToFront(m_hDialog);
        return GetForegroundWindow() == m_hDialog;
    })) << "the main window did not come to the front";
    PressKeyWith(VK_MENU, VK_SPACE);
    EXPECT_NE(WaitForTopLevel(m_app->Id(), "#32768", nullptr, 10000), nullptr)
        << "the system menu did not open";
}

void PellorinTest::ClickControl(int id) {
    BringToFront(m_hDialog);
    Click(CentreOf(WindowScreenRect(Control(id))));
}

namespace {

POINT RowPoint(HWND list, int row, int rowHeight) {
    const RECT client = ClientScreenRect(list);
    // Aims at the middle of the row, counted from the top of the visible list: at 96 DPI row 2 is
    // clicked 2 * 18 + 9 = 45 pixels down. A scrolled list would put another row there.
    return {client.left + 24, client.top + row * rowHeight + rowHeight / 2};
}

}  // namespace

void PellorinTest::ClickRow(int row) {
    BringToFront(m_hDialog);
    Click(RowPoint(Control(kMapList), row, RowHeight()));
}

void PellorinTest::DoubleClickRow(int row) {
    BringToFront(m_hDialog);
    DoubleClick(RowPoint(Control(kMapList), row, RowHeight()));
}

void PellorinTest::PressKeyInMain(WORD virtualKey) {
    BringToFront(m_hDialog);
    PressKey(virtualKey);
}

void PellorinTest::ExpectMessage(const std::string& text, BoxIcon icon,
                                 const std::vector<std::string>& buttons, const std::string& answer) {
    const std::optional<MessageBoxView> box = WaitForMessageBox(m_app->Id(), kAppName, 10000);
    ASSERT_TRUE(box.has_value()) << "no message box came up; expected: " << text;
    // Mismatches in text, icon or buttons do not stop the function, so the box is still answered
    // and does not block later steps.
    EXPECT_EQ(box->text, text);
    if (m_checkIcons) {
        EXPECT_STREQ(IconName(box->icon), IconName(icon)) << "icon of: " << text;
    }
    EXPECT_EQ(box->buttons, buttons) << "buttons of: " << text;
    ASSERT_FALSE(box->buttons.empty());
    Answer(*box, answer.empty() ? box->buttons.front() : answer);
}

void PellorinTest::ExpectInstalled(const MapFiles& map) {
    // Comes first because it waits; the slot files and the stored entry are then read once,
    // without a retry.
    ExpectMessage(InstalledText(map.Entry()), BoxIcon::Information);
    ExpectSlotHolds(map);
    EXPECT_EQ(ReadSetting("Current Map"), map.Entry());
}

void PellorinTest::ExpectFileInUseMessage() {
    const std::optional<MessageBoxView> box = WaitForMessageBox(m_app->Id(), kAppName, 10000);
    ASSERT_TRUE(box.has_value()) << "no message about the file in use";
    // Either of two texts will do, which ExpectMessage cannot express, so the box is checked by
    // hand.
    EXPECT_TRUE(box->text == SystemText(ERROR_SHARING_VIOLATION) ||
                box->text == SystemText(ERROR_ACCESS_DENIED))
        << "not the system's text for a file in use: " << box->text;
    EXPECT_STREQ(IconName(box->icon), IconName(BoxIcon::Exclamation));
    Answer(*box, "OK");
}

void PellorinTest::Answer(const MessageBoxView& box, const std::string& button) {
    // A hidden box counts as gone even if its window still exists.
    const auto gone = [&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); };
    // Under Wine a click that comes while the box is still being shown is now and then lost; a
    // player then clicks again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The box may have closed just after the last wait ran out; clicking again would then fail
        // for want of a button.
        if (attempt > 0 && gone()) return;
        ASSERT_TRUE(ClickButton(box, button)) << "no button " << button;
        if (WaitUntil(gone, 3000)) return;
    }
    FAIL() << "the message box stayed after " << button;
}

void PellorinTest::ExpectClosesSilently() {
    std::optional<MessageBoxView> box;
    // Ends at whichever comes first, the exit or a message box. The result is dropped because the
    // two checks below tell the cases apart.
    WaitUntil(
        [&] { return !m_app->IsRunning() || (box = FindMessageBox(m_app->Id(), kAppName)).has_value(); });
    EXPECT_FALSE(box.has_value()) << "unexpected message: " << (box ? box->text : "");
    EXPECT_TRUE(m_app->WaitForExit(10000)) << "the program did not end";
}

void PellorinTest::SaveScreenshotIfAsked() const {
    const char* path = std::getenv("PELLORIN_SCREENSHOT_BMP");
    if (!path) return;
    EXPECT_TRUE(SaveBmpFile(CaptureScreen(WindowScreenRect(m_hDialog)), path));
}

void PellorinTest::ExpectLabelShows(int id, const std::string& text) {
    const RECT area = ClientScreenRect(Control(id));
    // The text starts one pixel in from the left and top. The whole client area is compared, so
    // leftovers of an older text count as differences.
    const Image expected =
        RenderSkinText(area.right - area.left, area.bottom - area.top, m_metrics.Font(), {{1, 1, text}});
    size_t differences = 0;
    // The lambda stores the count from each capture, so after a timeout the failure is judged on
    // the last one.
    WaitUntil([&] { return (differences = CountDifferences(CaptureScreen(area), expected)) == 0; },
              kScreenTimeoutMs);
    EXPECT_EQ(differences, 0u) << "label " << id << " does not show \"" << text << "\"";
}

// Row i starts at i * RowHeight() + 1, so at 96 DPI row 2 is drawn from y = 37.
Image PellorinTest::ExpectedList(const std::vector<std::string>& rows) const {
    const RECT area = ClientScreenRect(Control(kMapList));
    std::vector<SkinTextLine> lines;
    for (size_t i = 0; i < rows.size(); ++i)
        lines.push_back({1, static_cast<int>(i) * RowHeight() + 1, rows[i]});
    return RenderSkinText(area.right - area.left, area.bottom - area.top, m_metrics.Font(), lines);
}

void PellorinTest::ExpectListShows(const std::vector<std::string>& rows) {
    // Rendered once; the loop below repeats the capture alone, giving the program time to redraw.
    const Image expected = ExpectedList(rows);
    const RECT area = ClientScreenRect(Control(kMapList));
    size_t differences = 0;
    WaitUntil([&] { return (differences = CountDifferences(CaptureScreen(area), expected)) == 0; },
              kScreenTimeoutMs);
    EXPECT_EQ(differences, 0u) << "the list does not show its " << rows.size() << " rows";
}

size_t PellorinTest::ButtonDifferences(int id, const Image& bitmap) const {
    // A negative x means the mouse is left where it is.
    return ButtonDifferencesWithMouseAt(id, bitmap, {-1, -1});
}

size_t PellorinTest::ButtonDifferencesWithMouseAt(int id, const Image& bitmap, POINT mouse) const {
    const bool whole = IsWholeFactor(m_dpi);
    size_t differences = 0;
    WaitUntil(
        [&] {
            if (mouse.x >= 0) MoveMouse(mouse);
            const Image shown = CaptureScreen(WindowScreenRect(Control(id)));
            const bool sized = shown.width == ScaledLength(bitmap.width, m_dpi) &&
                               shown.height == ScaledLength(bitmap.height, m_dpi);
            // A button of the wrong size counts its whole pixel total as different, so it cannot
            // pass as a match. With the right size, a whole factor such as 2 at 192 DPI allows no
            // deviation, while 1.5 at 144 DPI allows 1.
            differences =
                sized ? ScaledPictureMisfits(bitmap, shown, whole, whole ? 0 : 1) : shown.pixels.size();
            return differences == 0;
        },
        kScreenTimeoutMs);
    return differences;
}

// Takes a single capture without waiting, so the window must already be drawn. sampled must not be
// null; it lets the caller tell a clean result from one where controls hid every point.
size_t PellorinTest::BackgroundDifferences(int tolerance, size_t* sampled) const {
    const Image tile = ResourceBitmap("MAIN");
    const RECT client = ClientScreenRect(m_hDialog);
    const Image shown = CaptureScreen(client);
    std::vector<RECT> controls;
    for (HWND child : ChildWindows(m_hDialog)) {
        RECT rect = WindowScreenRect(child);
        // Moves the rectangles from screen to client coordinates, which the capture and the
        // sampling loop use.
        OffsetRect(&rect, -client.left, -client.top);
        controls.push_back(rect);
    }
    *sampled = 0;
    size_t differences = 0;
    // Without the bitmap everything counts as different; going on would divide by a tile width of
    // 0.
    if (tile.width == 0) return shown.pixels.size();
    const int tileWidth = ScaledLength(tile.width, m_dpi);
    const int tileHeight = ScaledLength(tile.height, m_dpi);
    // Every third pixel both ways keeps this quick: a 300 by 300 area gives 100 * 100 points
    // before those on controls are skipped.
    for (int y = 0; y < shown.height; y += 3)
        for (int x = 0; x < shown.width; x += 3) {
            const POINT point = {x, y};
            if (std::any_of(controls.begin(), controls.end(),
                            [&](const RECT& rect) { return PtInRect(&rect, point); }))
                continue;
            ++*sampled;
            // The tile is scaled first and then repeated, so the remainder is taken by the scaled
            // size: with a scaled width of 128, x = 150 is compared with tile column 22.
            if (!FitsScaledPixel(tile, tileWidth, tileHeight, x % tileWidth, y % tileHeight, shown.At(x, y),
                                 IsWholeFactor(m_dpi), tolerance))
                ++differences;
        }
    return differences;
}

// The extension comes without its dot: "ini" gives SCM01EA.ini in the game folder.
std::string PellorinTest::SlotPath(const char* extension) const {
    return m_gameDir + "\\SCM01EA." + extension;
}

// Compares with the bytes held in the fixture, not with the source files, so a source changed by
// the program cannot hide a wrong copy.
void PellorinTest::ExpectSlotHolds(const MapFiles& map) const {
    EXPECT_EQ(ReadFileBytes(SlotPath("ini")), map.iniBytes) << "slot .ini of " << map.base;
    EXPECT_EQ(ReadFileBytes(SlotPath("bin")), map.binBytes) << "slot .bin of " << map.base;
}

// Looks at the two slot names alone; other files left in the game folder go unnoticed here.
void PellorinTest::ExpectSlotEmpty() const {
    EXPECT_FALSE(FileExists(SlotPath("ini")));
    EXPECT_FALSE(FileExists(SlotPath("bin")));
}

void PellorinTest::PutOldSlotFiles() {
    ASSERT_TRUE(WriteFileBytes(SlotPath("ini"), kOldSlotIni));
    // The explicit length leaves out the literal's closing null: 19 of its 20 bytes are written.
    // ExpectOldSlotFiles must build its string the same way.
    ASSERT_TRUE(WriteFileBytes(SlotPath("bin"), std::string(kOldSlotBin, sizeof kOldSlotBin - 1)));
}

void PellorinTest::ExpectOldSlotFiles() const {
    EXPECT_EQ(ReadFileBytes(SlotPath("ini")), std::string(kOldSlotIni));
    EXPECT_EQ(ReadFileBytes(SlotPath("bin")), std::string(kOldSlotBin, sizeof kOldSlotBin - 1));
}

// The entry must match exactly, including case. When none does, the test is marked failed and gets
// an empty map back, so it still runs on.
MapFiles PellorinTest::Map(const std::string& entry) const {
    for (const MapFiles& map : m_maps)
        if (map.Entry() == entry) return map;
    ADD_FAILURE() << "no map of the fixture lists as " << entry;
    return {};
}

}  // namespace e2e
