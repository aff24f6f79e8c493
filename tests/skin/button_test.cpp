// The bitmap button, drawn for real in a dialog: its size and place, the pixels of each look,
// when it remakes its surface, and where its clicks go.
#include "fixture_dib.h"
#include "tests/support/pixel_capture.h"
#include "skin_test_dialog.h"
#include "skin/dib_shared.h"
#include "skin/dib_surface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Opens a real dialog for each test and compares what its bitmap buttons show with the same
// bitmaps decoded by LoadFixtureDib. Tests change a button through messages, focus, caption or
// DPI, pump the dialog so that the repaint happens, and then capture the window. The handle in the
// button's surface serves as a mark: as long as it stays the same, the surface was not remade.
class BitmapButton : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dialog.Open()); }
    void TearDown() override { DeleteSharedPalette(); }

    // BM_SETSTATE sets only the pushed look and sends the owner no click, so a test can hold the
    // button down as long as it likes.
    void SetPressed(CCustomBitmapButton& button, bool bPressed) {
        ::SendMessageA(button.m_hWnd, BM_SETSTATE, bPressed, 0);
        m_dialog.Pump();
    }

    SkinTestDialog m_dialog;
};

// Pixels of the button's client area that differ from the named bitmap.
int PixelsUnlike(const CWnd& button, LPCSTR lpszBitmap) {
    const FixtureDib dib = LoadFixtureDib(lpszBitmap);
    // The captured area has the bitmap's size, not the button's, so a button of the wrong size has
    // to be caught by a separate check.
    const Image shown = CaptureWindow(button.m_hWnd, RECT{0, 0, dib.nWidth, dib.nHeight});
    // A failed capture or a missing bitmap gives -1, so it cannot pass for the 0 of a perfect
    // match.
    if (!shown.IsValid() || dib.pixels.empty()) return -1;
    int nWrong = 0;
    for (int y = 0; y < dib.nHeight; ++y)
        for (int x = 0; x < dib.nWidth; ++x) nWrong += shown.At(x, y) != dib.At(x, y);
    return nWrong;
}

}  // namespace

TEST_F(BitmapButton, TakesItsBitmapsSizeAtItsTemplatePosition) {
    struct Case {
        const CCustomBitmapButton* pButton;
        const char* pszUp;
    };
    const Case cases[] = {{&m_dialog.m_btnOK, "OKU"}, {&m_dialog.m_btnCancel, "CANCELU"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszUp);
        const RECT rc = m_dialog.ChildRect(*c.pButton);
        EXPECT_EQ(rc.right - rc.left, 58);
        EXPECT_EQ(rc.bottom - rc.top, 22);
        EXPECT_EQ(PixelsUnlike(*c.pButton, c.pszUp), 0);
    }
    // The bitmap sets only the size: the top left corner stays where the template put it.
    const RECT rcOK = m_dialog.ChildRect(m_dialog.m_btnOK);
    EXPECT_EQ(rcOK.left, m_dialog.m_rcOKTemplate.left);
    EXPECT_EQ(rcOK.top, m_dialog.m_rcOKTemplate.top);
}

TEST_F(BitmapButton, WithoutItsBitmapKeepsItsSize) {
    const RECT rc = m_dialog.ChildRect(m_dialog.m_btnNope);
    // The surface object exists even though no bitmap was found. Its zero width tells the two
    // cases apart.
    ASSERT_NE(m_dialog.m_btnNope.m_pSurface, nullptr);
    EXPECT_EQ(m_dialog.m_btnNope.m_pSurface->m_bm.bmWidth, 0);
    EXPECT_EQ(rc.left, m_dialog.m_rcNopeTemplate.left);
    EXPECT_EQ(rc.top, m_dialog.m_rcNopeTemplate.top);
    EXPECT_EQ(rc.right, m_dialog.m_rcNopeTemplate.right);
    EXPECT_EQ(rc.bottom, m_dialog.m_rcNopeTemplate.bottom);
}

TEST_F(BitmapButton, AtAnotherDpiTakesItsScaledBitmapsSizeAndShowsItScaled) {
    CCustomBitmapButton& ok = m_dialog.m_btnOK;
    const FixtureDib up = LoadFixtureDib("OKU");
    // Sizes are the 58 by 22 of OKU times nDpi / 96: at 144 that is 87 by 33, at 192 it is 116 by
    // 44.
    struct Case {
        UINT nDpi;
        int nWidth, nHeight;
    };
    // Back to 96 last: the button is then as it was, its bitmap's own size.
    const Case cases[] = {{192, 116, 44}, {144, 87, 33}, {96, 58, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDpi);
        ok.SetDpi(c.nDpi);
        m_dialog.Pump();
        const RECT rc = m_dialog.ChildRect(ok);
        EXPECT_EQ(rc.left, m_dialog.m_rcOKTemplate.left) << "it grows from where it stands";
        EXPECT_EQ(rc.right - rc.left, c.nWidth);
        EXPECT_EQ(rc.bottom - rc.top, c.nHeight);
        ASSERT_NE(ok.m_pSurface, nullptr);
        EXPECT_EQ(ok.m_pSurface->m_nDpi, c.nDpi);
        // 144 is skipped here, as 1.5 is no whole factor; 192 and 96 go on with factors 2 and 1.
        if (c.nDpi % 96 != 0) continue;  // the blends of a smooth filter are checked end to end
        const int nFactor = static_cast<int>(c.nDpi / 96);
        const Image shown = CaptureWindow(ok.m_hWnd, RECT{0, 0, c.nWidth, c.nHeight});
        ASSERT_TRUE(shown.IsValid());
        int nWrong = 0;
        // The division maps a shown pixel back to its source: at factor 2, pixel (5, 3) must equal
        // (2, 1) of OKU.
        for (int y = 0; y < c.nHeight; ++y)
            for (int x = 0; x < c.nWidth; ++x) nWrong += shown.At(x, y) != up.At(x / nFactor, y / nFactor);
        EXPECT_EQ(nWrong, 0) << "each pixel of OKU as a block of " << nFactor << " by " << nFactor;
    }
}

TEST_F(BitmapButton, PressedShowsTheDownBitmapAndReleasedTheUpOne) {
    CCustomBitmapButton& ok = m_dialog.m_btnOK;
    // Kept to compare handles, not pixels: a surface remade with the same picture would look the
    // same but have another handle.
    const HBITMAP hUp = ok.m_pSurface->m_hBitmap;
    m_dialog.Invalidate();
    m_dialog.Pump();
    EXPECT_EQ(ok.m_pSurface->m_hBitmap, hUp) << "a repaint of the same look only blits";

    SetPressed(ok, true);
    EXPECT_EQ(ok.m_nLastState, CCustomBitmapButton::Down);
    EXPECT_EQ(PixelsUnlike(ok, "OKD"), 0);
    const HBITMAP hDown = ok.m_pSurface->m_hBitmap;
    EXPECT_NE(hDown, hUp) << "a change of look makes a new surface";
    // The repaint check is repeated for the pressed look, so that keeping the surface is not shown
    // for Up alone.
    m_dialog.Invalidate();
    m_dialog.Pump();
    EXPECT_EQ(ok.m_pSurface->m_hBitmap, hDown);

    SetPressed(ok, false);
    EXPECT_EQ(ok.m_nLastState, CCustomBitmapButton::Up);
    EXPECT_EQ(PixelsUnlike(ok, "OKU"), 0);
    // Compared with hDown, the surface just replaced. Whether the value of hUp comes back is left
    // open, since GDI may reuse the handle of a deleted object.
    EXPECT_NE(ok.m_pSurface->m_hBitmap, hDown);
}

// ChooseLook is called directly with item states, so combinations can be tried without bringing
// the window into them. A look without a bitmap is passed over, and Up is the last resort even
// when it has no bitmap either. Focused comes before Disabled: Foc has both bitmaps, and with both
// states set it must give Focused.
TEST_F(BitmapButton, ChoosesTheFirstLookThatHasABitmap) {
    struct Case {
        const char* pszName;
        const CCustomBitmapButton* pButton;
        UINT nItemState;
        CCustomBitmapButton::ButtonState look;
    };
    const CCustomBitmapButton* pOK = &m_dialog.m_btnOK;      // OKU, OKD
    const CCustomBitmapButton* pFoc = &m_dialog.m_btnFoc;    // FOCU, FOCF, FOCX
    const CCustomBitmapButton* pNope = &m_dialog.m_btnNope;  // none
    const Case cases[] = {
        {"OK plain", pOK, 0, CCustomBitmapButton::Up},
        {"OK pushed", pOK, ODS_SELECTED, CCustomBitmapButton::Down},
        {"OK focused: no OKF", pOK, ODS_FOCUS, CCustomBitmapButton::Up},
        {"OK disabled: no OKX", pOK, ODS_DISABLED, CCustomBitmapButton::Up},
        {"OK pushed and focused", pOK, ODS_SELECTED | ODS_FOCUS, CCustomBitmapButton::Down},
        {"Foc focused", pFoc, ODS_FOCUS, CCustomBitmapButton::Focused},
        {"Foc pushed: no FOCD", pFoc, ODS_SELECTED | ODS_FOCUS, CCustomBitmapButton::Focused},
        {"Foc disabled", pFoc, ODS_DISABLED, CCustomBitmapButton::Disabled},
        {"Foc focused and disabled", pFoc, ODS_FOCUS | ODS_DISABLED, CCustomBitmapButton::Focused},
        {"Nope pushed: nothing loaded", pNope, ODS_SELECTED | ODS_FOCUS, CCustomBitmapButton::Up},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pButton->ChooseLook(c.nItemState), c.look) << c.pszName;
}

TEST_F(BitmapButton, DrawsTheFocusedAndDisabledLooksWhereTheyExist) {
    CCustomBitmapButton& foc = m_dialog.m_btnFoc;
    EXPECT_EQ(PixelsUnlike(foc, "FOCU"), 0);
    foc.SetFocus();
    m_dialog.Pump();
    EXPECT_EQ(PixelsUnlike(foc, "FOCF"), 0);
    // The focus has to leave first: Focused wins over Disabled, so a button that was disabled
    // while focused could go on showing FOCF.
    m_dialog.m_btnOK.SetFocus();
    ::EnableWindow(foc.m_hWnd, FALSE);
    m_dialog.Pump();
    EXPECT_EQ(PixelsUnlike(foc, "FOCX"), 0);
    // OK has the focus here, yet must show OKU, because a look without a bitmap falls back to Up.
    m_dialog.m_btnOK.SetFocus();
    m_dialog.Pump();
    EXPECT_EQ(PixelsUnlike(m_dialog.m_btnOK, "OKU"), 0) << "OK has no focused bitmap";
}

TEST_F(BitmapButton, ANewCaptionTakesEffectAtTheNextChangeOfLook) {
    CCustomBitmapButton& ok = m_dialog.m_btnOK;
    // The caption names the bitmaps, with a letter for the look at its end: after this, pressed
    // means CANCELD and released CANCELU.
    ok.SetWindowText("Cancel");
    m_dialog.Invalidate();
    m_dialog.Pump();
    // The look is still Up, so the repaint blits the old surface and the new caption does not show
    // yet.
    EXPECT_EQ(PixelsUnlike(ok, "OKU"), 0);
    SetPressed(ok, true);
    EXPECT_EQ(PixelsUnlike(ok, "CANCELD"), 0);
    SetPressed(ok, false);
    EXPECT_EQ(PixelsUnlike(ok, "CANCELU"), 0);
}

TEST_F(BitmapButton, ClicksReachOnlyTheOwnersOnCommand) {
    // Two clicks are made in different ways, one by BM_CLICK and one by pressing and releasing the
    // space bar, hence the count of 2 below.
    HWND hOK = m_dialog.m_btnOK.m_hWnd;
    ::SendMessageA(hOK, BM_CLICK, 0, 0);
    m_dialog.Pump();
    m_dialog.m_btnOK.SetFocus();
    ::SendMessageA(hOK, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessageA(hOK, WM_KEYUP, VK_SPACE, 0xC0000001);
    // In the key-up message above, 0xC0000001 is a repeat count of 1 with bits 30 and 31 set, as
    // Windows sends it for a key that was down and is being released.
    m_dialog.Pump();
    EXPECT_EQ(m_dialog.m_nClicksSeenByOnCommand, 2);
    // The message map stays at 0, because the click ends in the owner's OnCommand.
    EXPECT_EQ(m_dialog.m_nClicksSeenByMessageMap, 0);

    ::SendMessageA(hOK, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    ::SendMessageA(hOK, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    m_dialog.Pump();
    EXPECT_EQ(m_dialog.m_nDoubleClicksSeenByMessageMap, 1) << "double clicks are not consumed";
}

TEST(CustomBitmapButtonClass, CarriesItsRunTimeClass) {
    // No window is attached: run-time class and starting values must hold for the bare object.
    CCustomBitmapButton button;
    const CRuntimeClass* pClass = button.GetRuntimeClass();
    EXPECT_STREQ(pClass->m_lpszClassName, "CCustomBitmapButton");
    // 0xFFFF is the schema MFC gives to classes that cannot be serialized.
    EXPECT_EQ(pClass->m_wSchema, 0xFFFFu);
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CBitmapButton));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    // FromName looks the class up by its name, so getting the same pointer shows that the class is
    // registered and not merely declared.
    EXPECT_EQ(CRuntimeClass::FromName("CCustomBitmapButton"), pClass);
    EXPECT_EQ(button.m_pSurface, nullptr);
    EXPECT_EQ(button.m_nLastState, CCustomBitmapButton::Up);
}
