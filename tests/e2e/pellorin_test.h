// The fixture of every scenario: its own map and game folders, the stored settings, the real
// PELLORIN.EXE started and driven as a player drives it, and the checks of what it shows.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness/app_process.h"
#include "tests/e2e/harness/dialog_metrics.h"
#include "tests/e2e/harness/file_fixture.h"
#include "tests/e2e/harness/message_box.h"
#include "tests/support/pixel_capture.h"

namespace e2e {

constexpr char kMainCaption[] = "Mebrin's TaldrinMap Utility";
constexpr char kAppName[] = "PELLORIN";
constexpr int kRowHeight = 18;  // at 96 DPI; RowHeight() at the screen's

// Control identifiers of the main dialog.
enum MainControl : int {
    kMapList = 1000,
    kOkButton = 1001,
    kCancelButton = 1002,
    kOptionsButton = 1003,
    kKillButton = 1004,
    kSelectedLabel = 1010,
    kCaptionLabel = 1012,
};

// The four bitmap buttons: their captions name their bitmaps (caption + U or D).
struct SkinButton {
    int id;
    const char* bitmap;
    DialogUnitsRect place;  // in the template
};
extern const SkinButton kSkinButtons[4];

// The texts the program shows.
std::string InstalledText(const std::string& entry);
extern const char kNoSelectionText[];
extern const char kNoExeDirText[];
extern const char kNoMapsText[];
extern const char kKilledText[];
// A bitmap of the program's resources, read from its .bmp file.
Image ResourceBitmap(const std::string& name);
// The system's text for an error, as the program shows it.
std::string SystemText(DWORD error);
// The system's text for the error that copying source over a scratch file gives here.
std::string CopyErrorText(const std::string& source);

class PellorinTest : public ::testing::Test {
protected:
    PellorinTest();
    void SetUp() override;
    void TearDown() override;

    // The fixture's maps, written into the map folder.
    void AddMaps(const std::vector<MapFiles>& maps);
    // Maps from a dozen with varied seven-character base names and titles.
    void AddStandardMaps(size_t count, size_t first = 0);
    std::vector<std::string> ListedEntries() const;  // entries in the folder's order
    void StoreFolders(const std::optional<std::string>& currentMap = std::nullopt);

    // Starts the program (with the command-line arguments) and waits until its window shows a
    // filled list.
    void Launch(const std::string& arguments = "");
    bool WaitUntilClosed();
    HWND Control(int id) const;
    int ListCount() const;
    int ListSelection() const;
    // The list's rows as the skin must make them at the screen's DPI.
    int RowHeight() const;

    // Real input on the main window.
    void ClickControl(int id);
    void ClickRow(int row);
    void DoubleClickRow(int row);
    void PressKeyInMain(WORD virtualKey);
    // Alt+Space on the main window once it is the foreground window (after a message box closes
    // it may take a moment to be that again); fails the test when the system menu does not open.
    void OpenSystemMenu();

    // The next message box of the program: waits for it, checks what it says and shows, and
    // answers it with the first of its buttons unless answer names another.
    void ExpectMessage(const std::string& text, BoxIcon icon,
                       const std::vector<std::string>& buttons = {"OK"}, const std::string& answer = "");
    // The success message for the map of the entry (answered), its two files in the slot byte
    // for byte, and the entry stored as the current map.
    void ExpectInstalled(const MapFiles& map);
    // The system's text for a file held open elsewhere (a sharing violation, or access denied as
    // a replacing move reports it), with the exclamation icon; answered.
    void ExpectFileInUseMessage();
    // Clicks the box's button and waits until the box has gone.
    void Answer(const MessageBoxView& box, const std::string& button);
    // No message box comes up while the program closes.
    void ExpectClosesSilently();
    // The main window as the screen shows it, into the file PELLORIN_SCREENSHOT_BMP names.
    void SaveScreenshotIfAsked() const;

    // The screen checks: the control's client area shows exactly these lines of skin text.
    void ExpectLabelShows(int id, const std::string& text);
    void ExpectListShows(const std::vector<std::string>& rows);
    Image ExpectedList(const std::vector<std::string>& rows) const;
    // Waits until the button's whole window shows the bitmap scaled to m_dpi (ScaledPictureMisfits:
    // exactly for a whole factor, a blend of its neighbours otherwise); the pixels that still differ.
    size_t ButtonDifferences(int id, const Image& bitmap) const;
    // The same while the mouse is kept at the point (a late pointer update of the display may
    // have put it back where it was).
    size_t ButtonDifferencesWithMouseAt(int id, const Image& bitmap, POINT mouse) const;
    // Sampled pixels of the dialog outside its controls that are not those of MAIN, scaled to
    // the screen's DPI (ScaledPictureMisfits), tiled from the client area's origin.
    size_t BackgroundDifferences(int tolerance, size_t* sampled) const;

    // Slot files and stored values.
    std::string SlotPath(const char* extension) const;
    void ExpectSlotHolds(const MapFiles& map) const;
    void ExpectSlotEmpty() const;
    void PutOldSlotFiles();  // the slot holds files of an earlier map
    void ExpectOldSlotFiles() const;

    std::string ExePath() const;
    MapFiles Map(const std::string& entry) const;

    bool m_checkIcons = true;  // icons are recognised by their true colours
    TempFolder m_root;
    std::string m_mapDir;
    std::string m_gameDir;
    std::vector<MapFiles> m_maps;
    DialogMetrics m_metrics;
    // The DPI the program must draw at: the screen's, or the one a test has sent it.
    int m_dpi;
    std::unique_ptr<AppProcess> m_app;
    HWND m_hDialog = nullptr;
};

}  // namespace e2e
