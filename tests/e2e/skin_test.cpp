// The skinned main window as the player sees it: the background tiled from MAIN, the four
// bitmap buttons at their template places (Down while held), the rows of green text 18 pixels
// apart on near-black cells, and black everywhere else.
#include <cstdlib>

#include "tests/e2e/harness/bmp_file.h"
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

struct SkinButton {
    int id;
    const char* bitmap;  // the caption, which names the bitmaps
    DialogUnitsRect place;
};

const SkinButton kButtons[] = {
    {kOkButton, "OK", {30, 190, 50, 14}},
    {kCancelButton, "CANCEL", {145, 190, 50, 14}},
    {kOptionsButton, "OPTIONS", {145, 20, 50, 14}},
    {kKillButton, "KILL", {30, 20, 50, 14}},
};

class Skin : public PellorinTest {
protected:
    void SaveScreenshotIfAsked() {
        const char* path = std::getenv("PELLORIN_SCREENSHOT_BMP");
        if (!path) return;
        EXPECT_TRUE(SaveBmpFile(CaptureScreen(WindowScreenRect(m_hDialog)), path));
    }
};

TEST_F(Skin, MainWindowShowsBackgroundButtonsAndRows) {
    AddStandardMaps(12);
    StoreFolders(ListedEntries()[2]);
    Launch();
    ExpectListShows(ListedEntries());
    EXPECT_EQ(SendMessageA(Control(kMapList), LB_GETITEMHEIGHT, 0, 0), kRowHeight);
    ExpectLabelShows(kSelectedLabel, ListedEntries()[2]);
    ExpectLabelShows(kCaptionLabel, "Current Map");

    const RECT client = ClientScreenRect(m_hDialog);
    for (const SkinButton& button : kButtons) {
        const RECT shown = WindowScreenRect(Control(button.id));
        const RECT place = m_metrics.ToPixels(button.place);
        EXPECT_EQ(shown.left - client.left, place.left) << button.bitmap;
        EXPECT_EQ(shown.top - client.top, place.top) << button.bitmap;
        EXPECT_EQ(shown.right - shown.left, 58) << button.bitmap;
        EXPECT_EQ(shown.bottom - shown.top, 22) << button.bitmap;
        EXPECT_EQ(ButtonDifferences(button.id, ResourceBitmap(std::string(button.bitmap) + "U")), 0u)
            << button.bitmap << " does not show its Up bitmap";
    }

    size_t sampled = 0;
    EXPECT_EQ(BackgroundDifferences(0, &sampled), 0u) << "of " << sampled << " background pixels";
    SaveScreenshotIfAsked();
}

TEST_F(Skin, ButtonShowsDownBitmapWhileHeld) {
    AddStandardMaps(2);
    StoreFolders();
    Launch();
    const POINT away = CentreOf(ClientScreenRect(Control(kCaptionLabel)));
    for (const SkinButton& button : kButtons) {
        const Image up = ResourceBitmap(std::string(button.bitmap) + "U");
        const Image down = ResourceBitmap(std::string(button.bitmap) + "D");
        BringToFront(m_hDialog);
        const RECT place = WindowScreenRect(Control(button.id));
        const POINT centre = CentreOf(place);
        // The move is repeated while waiting: a late pointer update of the display may have put
        // the mouse back where it was.
        const auto showsWithMouseAt = [&](POINT mouse, const Image& bitmap) {
            return WaitUntil(
                [&] {
                    MoveMouse(mouse);
                    return CountDifferences(CaptureScreen(place), bitmap) == 0;
                },
                5000);
        };
        MoveMouse(centre);
        LeftButton(true, centre);
        EXPECT_TRUE(showsWithMouseAt(centre, down)) << button.bitmap << " held";
        // Leaving the button before letting go shows it released and clicks nothing.
        EXPECT_TRUE(showsWithMouseAt(away, up)) << button.bitmap << " left";
        LeftButton(false, away);
    }
    // Input after the releases has been handled, so anything they did would show by now.
    ClickRow(0);
    ExpectLabelShows(kSelectedLabel, ListedEntries()[0]);
    EXPECT_EQ(TopLevelWindows(m_app->Id()), std::vector<HWND>{m_hDialog})
        << "no button acted, no other window opened";
}

}  // namespace
}  // namespace e2e
