// The skinned main window as the player sees it, at the screen's DPI (the group also runs at 144
// and 192): the background tiled from MAIN, the four bitmap buttons at their template places
// (Down while held), the rows of green text on near-black cells, and black everywhere else. At
// 96 DPI every picture shows at its own size; at another, scaled by the DPI over 96, sharp for a
// whole factor and smooth otherwise.
#include "tests/e2e/harness/scaled_picture.h"
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

using Skin = PellorinTest;

TEST_F(Skin, MainWindowShowsBackgroundButtonsAndRows) {
    AddStandardMaps(12);
    StoreFolders(ListedEntries()[2]);
    Launch();
    ExpectListShows(ListedEntries());
    EXPECT_EQ(SendMessageA(Control(kMapList), LB_GETITEMHEIGHT, 0, 0), RowHeight());
    ExpectLabelShows(kSelectedLabel, ListedEntries()[2]);
    ExpectLabelShows(kCaptionLabel, "Current Map");

    const RECT client = ClientScreenRect(m_hDialog);
    for (const SkinButton& button : kSkinButtons) {
        const Image up = ResourceBitmap(std::string(button.bitmap) + "U");
        const RECT shown = WindowScreenRect(Control(button.id));
        const RECT place = m_metrics.ToPixels(button.place);
        EXPECT_EQ(shown.left - client.left, place.left) << button.bitmap;
        EXPECT_EQ(shown.top - client.top, place.top) << button.bitmap;
        EXPECT_EQ(shown.right - shown.left, ScaledLength(58, m_dpi)) << button.bitmap;
        EXPECT_EQ(shown.bottom - shown.top, ScaledLength(22, m_dpi)) << button.bitmap;
        EXPECT_EQ(ButtonDifferences(button.id, up), 0u) << button.bitmap << " does not show its Up bitmap";
        if (!IsWholeFactor(m_dpi)) {
            EXPECT_GT(BlendedPixels(up, CaptureScreen(shown)), up.pixels.size() / 20)
                << button.bitmap << ": a smooth filter blends neighbouring pixels";
        }
    }

    size_t sampled = 0;
    EXPECT_EQ(BackgroundDifferences(IsWholeFactor(m_dpi) ? 0 : 1, &sampled), 0u)
        << "of " << sampled << " background pixels";
    SaveScreenshotIfAsked();
}

TEST_F(Skin, ButtonShowsDownBitmapWhileHeld) {
    AddStandardMaps(2);
    StoreFolders();
    Launch();
    const POINT away = CentreOf(ClientScreenRect(Control(kCaptionLabel)));
    for (const SkinButton& button : kSkinButtons) {
        const Image up = ResourceBitmap(std::string(button.bitmap) + "U");
        const Image down = ResourceBitmap(std::string(button.bitmap) + "D");
        BringToFront(m_hDialog);
        const POINT centre = CentreOf(WindowScreenRect(Control(button.id)));
        MoveMouse(centre);
        LeftButton(true, centre);
        EXPECT_EQ(ButtonDifferencesWithMouseAt(button.id, down, centre), 0u) << button.bitmap << " held";
        // Leaving the button before letting go shows it released and clicks nothing.
        EXPECT_EQ(ButtonDifferencesWithMouseAt(button.id, up, away), 0u) << button.bitmap << " left";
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
