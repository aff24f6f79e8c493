// CBitmapButton: AutoLoad binds the control, loads the looks named by its caption and sizes the
// button to the normal look; without the normal look nothing is loaded.
#include <gtest/gtest.h>
#include "resource.h"
#include "scripted_dialog.h"

namespace {
const int kBitmapWidth = 30;  // the test bitmaps PICU, PICD and NIXD
const int kBitmapHeight = 12;

struct AutoLoadCase {
    const char* name;
    UINT nID;
    BOOL bLoaded;
    bool bAttached;
    bool bNormal, bSelected;  // which looks hold a bitmap afterwards
    bool bSizedToBitmap;
};

// What the callback reads while the dialog and its button exist, kept for the checks after the
// run.
struct AutoLoadSeen {
    BOOL bLoaded = FALSE;
    bool bAttached = false;
    bool bNormal = false, bSelected = false, bFocus = false, bDisabled = false;
    CRect rectBefore, rectAfter;
};

TEST(BitmapButton, AutoLoadFollowsTheCaptionAndTheNormalLook) {
    // In the Nix row the pushed look exists but the normal one does not: the control must still be
    // bound, yet no look may be loaded. The last row uses an ID that the dialog lacks, so nothing
    // is bound either.
    const AutoLoadCase cases[] = {
        {"caption Pic: PICU and PICD exist", IDC_PIC, TRUE, true, true, true, true},
        {"caption Nix: only NIXD exists", IDC_NIX, FALSE, true, false, false, false},
        {"no such control", 4711, FALSE, false, false, false, false},
    };
    for (const AutoLoadCase& c : cases) {
        ScriptedDialog dlg(IDD_PLAYGROUND);
        AutoLoadSeen seen;
        dlg.Run([&](ScriptedDialog& d) {
            HWND hWndCtrl = ::GetDlgItem(d.m_hWnd, static_cast<int>(c.nID));
            if (hWndCtrl != nullptr) ::GetWindowRect(hWndCtrl, &seen.rectBefore);
            // The button lives only as long as this callback, so its state has to be copied into
            // seen before the callback returns.
            CBitmapButton button;
            seen.bLoaded = button.AutoLoad(c.nID, &d);
            // The handle alone would not prove the binding; the permanent map must also lead from
            // the window back to this very object. For a missing control the first half is already
            // false.
            seen.bAttached = button.m_hWnd != nullptr && CWnd::FromHandlePermanent(hWndCtrl) == &button;
            seen.bNormal = button.m_bitmap.m_hObject != nullptr;
            seen.bSelected = button.m_bitmapSel.m_hObject != nullptr;
            seen.bFocus = button.m_bitmapFocus.m_hObject != nullptr;
            seen.bDisabled = button.m_bitmapDisabled.m_hObject != nullptr;
            if (hWndCtrl != nullptr) ::GetWindowRect(hWndCtrl, &seen.rectAfter);
            // Ends the modal run, so that Run returns and the checks below can start.
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(seen.bLoaded, c.bLoaded) << c.name;
        EXPECT_EQ(seen.bAttached, c.bAttached) << c.name;
        EXPECT_EQ(seen.bNormal, c.bNormal) << c.name;
        EXPECT_EQ(seen.bSelected, c.bSelected) << c.name;
        EXPECT_FALSE(seen.bFocus) << c.name << ": no F bitmap exists";
        EXPECT_FALSE(seen.bDisabled) << c.name << ": no X bitmap exists";
        if (c.bSizedToBitmap) {
            EXPECT_EQ(seen.rectAfter.Width(), kBitmapWidth) << c.name;
            EXPECT_EQ(seen.rectAfter.Height(), kBitmapHeight) << c.name;
            // Both rectangles are in screen coordinates, so equal left and top edges show that
            // only the size changed.
            EXPECT_EQ(seen.rectAfter.left, seen.rectBefore.left) << c.name << ": not moved";
            EXPECT_EQ(seen.rectAfter.top, seen.rectBefore.top) << c.name << ": not moved";
        } else {
            // A failed load must leave the control at the size the dialog template gave it.
            EXPECT_EQ(seen.rectAfter.Width(), seen.rectBefore.Width()) << c.name;
            EXPECT_EQ(seen.rectAfter.Height(), seen.rectBefore.Height()) << c.name;
        }
    }
}

TEST(BitmapButton, LoadBitmapsEmptiesAllLooksFirst) {
    CBitmapButton button;
    ASSERT_TRUE(button.LoadBitmaps("PICU", "PICD"));
    // A null handle here would let the final check pass without proving anything, since
    // GetObjectType gives 0 for null too.
    ASSERT_NE(button.m_bitmapSel.m_hObject, nullptr);
    // The raw handle is kept because the button's own member is emptied by the next load.
    HGDIOBJ hOldSelected = button.m_bitmapSel.m_hObject;
    // PICD does exist, so an empty pushed look afterwards comes from the missing normal look and
    // not from a failed load of its own.
    EXPECT_FALSE(button.LoadBitmaps("NOSUCHU", "PICD"));
    EXPECT_EQ(button.m_bitmap.m_hObject, nullptr);
    EXPECT_EQ(button.m_bitmapSel.m_hObject, nullptr)
        << "the pushed look is not loaded without the normal one";
    // GetObjectType gives 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(::GetObjectType(hOldSelected), 0u) << "the replaced bitmap was released";
}
}  // namespace
