// On a 256-colour display the skin goes through the shared palette: the colours come out near
// those of the bitmaps (the background palette holds them only approximately), the text stays
// green on dark cells, no colour warning comes up, and installing works as on any display.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

constexpr int kPaletteTolerance = 48;  // per channel, between a bitmap colour and its palette entry

// Which pixels show the skin's text colour; the rest are dark.
Image TextMask(const Image& image) {
    Image mask = image;
    for (COLORREF& pixel : mask.pixels) {
        const bool dark = GetRValue(pixel) < 48 && GetGValue(pixel) < 48 && GetBValue(pixel) < 48;
        const bool green = GetGValue(pixel) > 160 && GetRValue(pixel) < 96 && GetBValue(pixel) < 96;
        pixel = green ? kSkinText : dark ? kBlack : CLR_INVALID;
    }
    return mask;
}

// Sum of squared colour distances; images of different sizes are infinitely far apart.
double Distance(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return 1e300;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const int dr = GetRValue(a.pixels[i]) - GetRValue(b.pixels[i]);
        const int dg = GetGValue(a.pixels[i]) - GetGValue(b.pixels[i]);
        const int db = GetBValue(a.pixels[i]) - GetBValue(b.pixels[i]);
        sum += dr * dr + dg * dg + db * db;
    }
    return sum;
}

template <size_t N>
std::string ClosestBitmap(const Image& shown, const std::pair<int, const char*> (&buttons)[N]) {
    std::string closest;
    double nearest = 1e300;
    for (const auto& button : buttons) {
        const double distance = Distance(shown, ResourceBitmap(button.second));
        if (distance < nearest) {
            nearest = distance;
            closest = button.second;
        }
    }
    return closest;
}

class Display8 : public PellorinTest {
protected:
    void SetUp() override {
        PellorinTest::SetUp();
        HDC screen = GetDC(nullptr);
        m_paletteDisplay =
            (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0 && GetDeviceCaps(screen, BITSPIXEL) == 8;
        ReleaseDC(nullptr, screen);
        ASSERT_TRUE(m_paletteDisplay) << "this group runs on the 8-bit display";
        // The message boxes' icons come out in other colours here; the true-colour groups
        // check them.
        m_checkIcons = false;
    }

    void ExpectListTextShows(const std::vector<std::string>& rows) {
        const Image expected = TextMask(ExpectedList(rows));
        const RECT area = ClientScreenRect(Control(kMapList));
        size_t differences = 0;
        WaitUntil(
            [&] { return (differences = CountDifferences(TextMask(CaptureScreen(area)), expected)) == 0; },
            5000);
        EXPECT_EQ(differences, 0u) << "the rows' text differs on the palette display";
    }

    bool m_paletteDisplay = false;
};

TEST_F(Display8, SkinShowsThroughThePaletteAndInstallWorks) {
    AddStandardMaps(6);
    StoreFolders();
    Launch();
    EXPECT_FALSE(FindMessageBox(m_app->Id(), kAppName).has_value()) << "256 colours need no warning";
    ExpectListTextShows(ListedEntries());

    size_t sampled = 0;
    const size_t distant = BackgroundDifferences(kPaletteTolerance, &sampled);
    EXPECT_GT(sampled, 1000u);
    EXPECT_LE(distant, sampled / 50) << "background pixels far from MAIN's colours";
    // The palette holds the buttons' colours only roughly; each must still show its own
    // bitmap, closer to it than to any other button's.
    const std::pair<int, const char*> buttons[] = {
        {kOkButton, "OKU"}, {kCancelButton, "CANCELU"}, {kOptionsButton, "OPTIONSU"}, {kKillButton, "KILLU"}};
    for (const auto& [id, name] : buttons) {
        const Image shown = CaptureScreen(WindowScreenRect(Control(id)));
        const std::string closest = ClosestBitmap(shown, buttons);
        EXPECT_EQ(closest, name);
    }

    const std::string entry = ListedEntries()[4];
    DoubleClickRow(4);
    ExpectInstalled(Map(entry));
    ClickControl(kKillButton);
    ExpectMessage(kKilledText, BoxIcon::Exclamation);
    ExpectSlotEmpty();
    ExpectListTextShows(ListedEntries());
}

}  // namespace
}  // namespace e2e
