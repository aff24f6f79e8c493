// The owner-drawn list and label, drawn for real: 18-pixel rows, green text on near-black cells
// one pixel in from the corner, and no selection or focus to be seen.
#include "tests/support/pixel_capture.h"
#include "skin_test_dialog.h"
#include "skin/dib_shared.h"
#include "skin/draw_item_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Draws the owner-drawn list and label, in the test dialog or straight onto a Canvas, and judges
// the result by its pixels. LookOf sorts the pixels of a rectangle into background, cell, text and
// foreign ones, and the tests compare these counts instead of fixed pictures, so they do not
// depend on the exact font. The list takes its texts from m_pTexts by row index, so AddMap has to
// add to both that array and the list box.
const COLORREF kCell = RGB(4, 0, 0);
const COLORREF kText = RGB(10, 255, 10);
const COLORREF kWhite = RGB(255, 255, 255);

class OwnerDrawText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dialog.Open()); }
    void TearDown() override { DeleteSharedPalette(); }

    void AddMap(const char* pszText) {
        m_dialog.m_listMaps.m_pTexts->Add(pszText);
        m_dialog.m_listMaps.AddString(pszText);
    }
    // Rows are asked from the list box itself, in client coordinates, which match the captured
    // image.
    RECT ItemRect(int nIndex) const {
        RECT rc = {};
        ::SendMessageA(m_dialog.m_listMaps.m_hWnd, LB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(&rc));
        return rc;
    }

    SkinTestDialog m_dialog;
};

// The font may be smoothed: its edge pixels mix the text colour into the cell colour.
bool IsTextOnCell(COLORREF c) {
    const int nRed = GetRValue(c), nGreen = GetGValue(c), nBlue = GetBValue(c);
    // Green runs from 0 in the cell to 255 in the text, so it gives the share of text colour in a
    // mix, and 127 rounds to the nearest value. Green 255 gives red 10 and blue 10, the pure text
    // colour; green 128 gives red 7 and blue 5.
    const int nMixedRed = 4 + (6 * nGreen + 127) / 255;
    const int nMixedBlue = (10 * nGreen + 127) / 255;
    // One step either way is allowed for a smoother that rounds differently.
    return abs(nRed - nMixedRed) <= 1 && abs(nBlue - nMixedBlue) <= 1;
}

// What was found in one row or label. The counts can be compared between rows, whatever the font.
struct RowLook {
    bool bCellAtOneOne = false;  // the first cell's corner is at (1, 1)
    bool bDrawnAtEdge = false;   // something drawn in the top row or the left column
    int nTextPixels = 0;         // exactly the text colour
    int nCellPixels = 0;         // exactly the cell colour
    int nForeignPixels = 0;      // neither the background nor text on cells
};

// The rectangle must lie inside the image, and background must be the colour the control shows
// where nothing is drawn.
RowLook LookOf(const Image& shown, const RECT& rc, COLORREF background) {
    RowLook look;
    look.bCellAtOneOne = shown.At(rc.left + 1, rc.top + 1) == kCell;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF c = shown.At(x, y);
            look.nTextPixels += c == kText;
            look.nCellPixels += c == kCell;
            // Background pixels are neither foreign nor drawn, so they must not reach the two
            // checks below.
            if (c == background) continue;
            look.nForeignPixels += !IsTextOnCell(c);
            // The text starts one pixel in, so the top row and left column must keep the
            // background.
            look.bDrawnAtEdge |= y == rc.top || x == rc.left;
        }
    return look;
}

}  // namespace

TEST_F(OwnerDrawText, RowsAreEighteenPixelsHighAndAllLookAlike) {
    AddMap("same  :  Same Map");
    AddMap("same  :  Same Map");
    AddMap("same  :  Same Map");
    // The middle row is selected and has the focus, so a highlight or focus rectangle would make
    // it differ from its neighbours.
    m_dialog.m_listMaps.SetCurSel(1);
    m_dialog.m_listMaps.SetFocus();
    m_dialog.Pump();

    const COLORREF background = GetSysColor(COLOR_WINDOW);
    RECT rcClient;
    ::GetClientRect(m_dialog.m_listMaps.m_hWnd, &rcClient);
    const Image shown = CaptureWindow(m_dialog.m_listMaps.m_hWnd, rcClient);
    ASSERT_TRUE(shown.IsValid());
    RowLook first;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const RECT rc = ItemRect(i);
        EXPECT_EQ(rc.top, 18 * i);
        EXPECT_EQ(rc.bottom - rc.top, 18);
        const RowLook look = LookOf(shown, rc, background);
        EXPECT_TRUE(look.bCellAtOneOne);
        EXPECT_FALSE(look.bDrawnAtEdge);
        // A low bound that shows text was drawn without fixing the shape of the letters.
        EXPECT_GT(look.nTextPixels, 20);
        EXPECT_EQ(look.nForeignPixels, 0) << "no selection colour, no focus rectangle";
        // Row 0 is the measure for the rows after it.
        if (i == 0) first = look;
        EXPECT_EQ(look.nTextPixels, first.nTextPixels);
        EXPECT_EQ(look.nCellPixels, first.nCellPixels);
    }
    // Equal counts could still hide moved pixels, so rows 1 and 2 are also compared with row 0
    // pixel by pixel. Row 2 begins at y = 36.
    for (int i = 1; i < 3; ++i)
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < rcClient.right; ++x)
                ASSERT_EQ(shown.At(x, 18 * i + y), shown.At(x, y)) << "row " << i << " at " << x << "," << y;
}

TEST_F(OwnerDrawText, RowsGrowWithTheDpi) {
    AddMap("canyon7  :  Red Canyon");
    AddMap("coast04  :  Harbour Run");
    // The height is 18 * nDpi / 96, rounded to nearest: 120 gives 22.5 and so 23.
    const std::pair<UINT, int> cases[] = {{144, 27}, {192, 36}, {120, 23}, {96, 18}};
    for (const auto& [nDpi, nHeight] : cases) {
        m_dialog.m_listMaps.SetDpi(nDpi);
        m_dialog.Pump();
        EXPECT_EQ(m_dialog.m_listMaps.GetItemHeight(0), nHeight) << nDpi;
        // The second row's top shows that the list box really lays its rows out with the new
        // height, not just reports it.
        EXPECT_EQ(ItemRect(1).top, nHeight) << nDpi;
        EXPECT_EQ(static_cast<int>(CMapListBox::RowHeightAt(nDpi)), nHeight) << nDpi;
    }
}

TEST_F(OwnerDrawText, AnItemBeyondTheTextsDrawsNothing) {
    AddMap("alpha");
    // Goes past AddMap on purpose: the list box now has two rows, but m_pTexts has a text for the
    // first only.
    m_dialog.m_listMaps.AddString("no text");
    m_dialog.Pump();
    RECT rcClient;
    ::GetClientRect(m_dialog.m_listMaps.m_hWnd, &rcClient);
    const Image shown = CaptureWindow(m_dialog.m_listMaps.m_hWnd, rcClient);
    ASSERT_TRUE(shown.IsValid());
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    // Row 0 must be drawn, or the empty second row would prove nothing.
    EXPECT_GT(LookOf(shown, ItemRect(0), background).nCellPixels, 0);
    const RowLook second = LookOf(shown, ItemRect(1), background);
    EXPECT_EQ(second.nCellPixels, 0);
    EXPECT_EQ(second.nTextPixels, 0);
}

TEST_F(OwnerDrawText, TheLabelDrawsItsOwnTextOnly) {
    CTextLabel& label = m_dialog.m_lblSelected;
    RECT rcClient;
    ::GetClientRect(label.m_hWnd, &rcClient);
    const Image before = CaptureWindow(label.m_hWnd, rcClient);
    // The corner is a good sample of the background, since drawing starts at (1, 1).
    const COLORREF background = before.At(0, 0);
    const RowLook empty = LookOf(before, rcClient, background);
    EXPECT_EQ(empty.nCellPixels + empty.nTextPixels, 0) << "the template caption is never drawn";

    // The label draws m_strText, not its window caption. Setting the member repaints nothing,
    // hence the InvalidateRect.
    label.m_strText = "Current Map";
    label.InvalidateRect(nullptr, TRUE);
    m_dialog.Pump();
    const Image shown = CaptureWindow(label.m_hWnd, rcClient);
    const RowLook look = LookOf(shown, rcClient, background);
    EXPECT_TRUE(look.bCellAtOneOne);
    EXPECT_FALSE(look.bDrawnAtEdge);
    EXPECT_GT(look.nTextPixels, 20);
    EXPECT_EQ(look.nForeignPixels, 0);

    ::SendMessageA(label.m_hWnd, BM_SETSTATE, TRUE, 0);
    // Together with the pushed state set above, this gives the label both states that a normal
    // button would show.
    label.SetFocus();
    m_dialog.Pump();
    const Image pressed = CaptureWindow(label.m_hWnd, rcClient);
    int nChanged = 0;
    for (int y = 0; y < rcClient.bottom; ++y)
        for (int x = 0; x < rcClient.right; ++x) nChanged += pressed.At(x, y) != shown.At(x, y);
    EXPECT_EQ(nChanged, 0) << "pressed and focused, the label looks the same";
}

TEST(MapListBoxDrawItem, DrawsTheFirstTextForTheFocusOfAnEmptyList) {
    // The list has no window: DrawItem is called directly and needs only its texts and the
    // request.
    CMapListBox list;
    list.m_pTexts->Add("first");
    list.m_pTexts->Add("second");
    Canvas canvas(100, 18, kWhite);
    ASSERT_TRUE(canvas.IsValid());
    const HDC hDC = canvas.Dc();

    DRAWITEMSTRUCT request = {};
    request.CtlType = ODT_LISTBOX;
    // Windows sends item -1 when an empty list box gets the focus.
    request.itemID = static_cast<UINT>(-1);
    request.itemAction = ODA_FOCUS;
    request.itemState = ODS_FOCUS;
    request.hDC = hDC;
    request.rcItem = RECT{0, 0, 100, 18};
    list.DrawItem(&request);
    // DrawItem writes the index it used back into the request, turning -1 into 0.
    EXPECT_EQ(request.itemID, 0u);
    const Image shown = canvas.Pixels();
    EXPECT_TRUE(LookOf(shown, request.rcItem, kWhite).bCellAtOneOne);

    CMapListBox empty;
    canvas.Fill(kWhite);
    // Has to be set again, because the first call changed it to 0. With no texts at all, nothing
    // may be drawn.
    request.itemID = static_cast<UINT>(-1);
    empty.DrawItem(&request);
    EXPECT_EQ(LookOf(canvas.Pixels(), request.rcItem, kWhite).nCellPixels, 0);
}

TEST(MapListBoxMeasureItem, GivesEighteenPixels) {
    CMapListBox list;
    MEASUREITEMSTRUCT request = {};
    // An arbitrary width, to show that MeasureItem sets the height and leaves the width alone.
    request.itemWidth = 77;
    list.MeasureItem(&request);
    EXPECT_EQ(request.itemHeight, 18u);
    EXPECT_EQ(request.itemWidth, 77u);
}

TEST(DrawItemTextAt, StartsOnePixelRightAndDownOfTheRectangle) {
    Canvas canvas(120, 60, kWhite);
    ASSERT_TRUE(canvas.IsValid());
    const HDC hDC = canvas.Dc();
    // The rectangle starts at y = 36, like a third row, so text placed from the top of the canvas
    // instead of the rectangle would miss (1, 37).
    const RECT rcItem = {0, 36, 120, 54};
    DrawItemText(rcItem, CDC::FromHandle(hDC), "abc");
    const Image shown = canvas.Pixels();
    EXPECT_EQ(shown.At(1, 37), kCell);
    // The pixels just left of and just above the first cell must stay clear of its colour, which
    // pins the start to exactly one pixel in.
    EXPECT_NE(shown.At(0, 37), kCell);
    EXPECT_NE(shown.At(1, 36), kCell);
    EXPECT_EQ(GetBkColor(hDC), kCell) << "the colours stay set";
    EXPECT_EQ(GetTextColor(hDC), kText);
}
