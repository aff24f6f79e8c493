// What the screen's DPI asks of the layout (the group runs at 96, 144 and 192): rows high enough
// for the dialog font's whole character cells, none drawn over the next, entries and labels'
// texts inside their controls; and WM_DPICHANGED, which Windows sends when the window moves to a
// screen of another DPI: the window takes the suggested place and the skin is drawn at the new
// DPI, until the next one.
#include <cstdlib>

#include "tests/e2e/harness/dpi_message.h"
#include "tests/e2e/harness/scaled_picture.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

// The character cells of texts in a font.
class FontCells {
public:
    explicit FontCells(HFONT font) : m_dc(CreateCompatibleDC(nullptr)), m_old(SelectObject(m_dc, font)) {}
    ~FontCells() {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    FontCells(const FontCells&) = delete;
    FontCells& operator=(const FontCells&) = delete;

    SIZE Extent(const std::string& text) const {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

SIZE ClientSize(HWND window) {
    RECT rect;
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

class Dpi : public PellorinTest {
protected:
    void SetUp() override {
        PellorinTest::SetUp();
        // The prefix of the run says what its LogPixels are: the screen must report them.
        if (const char* dpi = std::getenv("PELLORIN_E2E_DPI")) {
            ASSERT_EQ(m_dpi, std::atoi(dpi));
        }
    }

    // Rows at m_dpi's height in the list's client area, each text drawn whole; the buttons at
    // their pictures' sizes showing them; the background tiled at the scaled tile size.
    void ExpectSkinAtDpi() {
        EXPECT_EQ(SendMessageA(Control(kMapList), LB_GETITEMHEIGHT, 0, 0), RowHeight()) << "at " << m_dpi;
        ExpectListShows(ListedEntries());
        for (const SkinButton& button : kSkinButtons)
            EXPECT_EQ(ButtonDifferences(button.id, ResourceBitmap(std::string(button.bitmap) + "U")), 0u)
                << button.bitmap << " at " << m_dpi;
        size_t sampled = 0;
        EXPECT_EQ(BackgroundDifferences(IsWholeFactor(m_dpi) ? 0 : 1, &sampled), 0u)
            << "of " << sampled << " background pixels at " << m_dpi;
    }
};

TEST_F(Dpi, RowsAndLabelsHoldTheirWholeTexts) {
    AddStandardMaps(12);
    StoreFolders(ListedEntries()[6]);
    Launch();
    const FontCells cells(m_metrics.Font());
    // Texts are drawn one pixel in from the top-left corner of their row or label.
    const SIZE list = ClientSize(Control(kMapList));
    for (const std::string& entry : ListedEntries()) {
        const SIZE text = cells.Extent(entry);
        EXPECT_LE(text.cy + 1, RowHeight()) << "the rows overlap: " << entry;
        EXPECT_LE(text.cx + 1, list.cx) << "cut at the right: " << entry;
    }
    ExpectListShows(ListedEntries());

    const std::pair<int, std::string> labels[] = {{kCaptionLabel, "Current Map"},
                                                  {kSelectedLabel, ListedEntries()[6]}};
    for (const auto& [id, text] : labels) {
        const SIZE shown = ClientSize(Control(id));
        const SIZE needed = cells.Extent(text);
        EXPECT_LE(needed.cx + 1, shown.cx) << text;
        EXPECT_LE(needed.cy + 1, shown.cy) << text;
        ExpectLabelShows(id, text);
    }
}

TEST_F(Dpi, FollowsTheDpiItIsSent) {
    AddStandardMaps(8);
    StoreFolders();
    Launch();
    const int screenDpi = m_dpi;
    const RECT start = WindowScreenRect(m_hDialog);
    // From a whole factor to a fractional one and back, or from 144 to a whole one.
    const int sent = screenDpi == 144 ? 192 : 144;
    RECT suggested = start;
    OffsetRect(&suggested, 24, 16);
    ASSERT_TRUE(SendDpiChanged(m_app->Handle(), m_hDialog, sent, suggested));
    const RECT moved = WindowScreenRect(m_hDialog);
    EXPECT_TRUE(EqualRect(&moved, &suggested)) << "the window takes the suggested place";
    m_dpi = sent;
    ExpectSkinAtDpi();

    ASSERT_TRUE(SendDpiChanged(m_app->Handle(), m_hDialog, screenDpi, start));
    const RECT back = WindowScreenRect(m_hDialog);
    EXPECT_TRUE(EqualRect(&back, &start));
    m_dpi = screenDpi;
    ExpectSkinAtDpi();
    ClickRow(3);
    ExpectLabelShows(kSelectedLabel, ListedEntries()[3]);
}

}  // namespace
}  // namespace e2e
