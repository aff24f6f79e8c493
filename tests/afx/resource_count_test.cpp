// Ownership: GDI and USER object counts stay flat over many dialog runs; owners release their
// handles once, temporary wrappers never.
#include <gtest/gtest.h>
#include "playground_dialog.h"
#include "tests/support/gui_object_count.h"

namespace {
// One run of a dialog with bound controls, bitmap looks, a system-menu item, a palette and
// temporary wrappers of every kind.
void RunOneDialogCycle() {
    // Objects owned by the cycle are released by its end; the temporary wrappers stay until the
    // caller runs AfxDeleteTempObjects.
    PlaygroundDialog dlg;
    dlg.Run([&](ScriptedDialog&) {
        CBitmapButton button;
        // The second AutoLoad meets a button that already holds bitmaps, so a replaced one that
        // was not freed would show in the counts. The unsubclassing between them is needed because
        // a window can have only one object.
        button.AutoLoad(IDC_NIX, &dlg);
        button.UnsubclassWindow();
        button.AutoLoad(IDC_NIX, &dlg);
        dlg.m_list.AddString(reinterpret_cast<LPCSTR>(1));
        // GetSystemMenu(FALSE) gives the window its own copy of the menu, which goes away with the
        // window.
        dlg.GetSystemMenu(FALSE)->AppendMenu(MF_STRING, 16, "About");

        CBitmap bitmap;
        bitmap.LoadBitmap("PICU");
        // LOGPALETTE has room for one entry; the extra array holds the second that the count of 2
        // promises.
        struct {
            LOGPALETTE header;
            PALETTEENTRY more[1];
        } palette = {{0x300, 2, {{0, 0, 0, 0}}}, {{255, 255, 255, 0}}};
        CPalette ownPalette;
        ownPalette.CreatePalette(&palette.header);

        HDC hDC = ::GetDC(dlg.m_hWnd);
        CDC* pDC = CDC::FromHandle(hDC);
        CPalette* pOld = pDC->SelectPalette(&ownPalette, TRUE);
        pDC->RealizePalette();
        // A palette still selected into a device context cannot be deleted, so the old one goes
        // back before ownPalette is destroyed.
        pDC->SelectPalette(pOld, FALSE);
        CGdiObject::FromHandle(::GetStockObject(BLACK_BRUSH));
        // This handle already has an owner in bitmap; the wrapper must not release it a second
        // time.
        CBitmap::FromHandle(static_cast<HBITMAP>(bitmap.m_hObject));
        dlg.GetDlgItem(IDC_EDIT)->SetWindowText("cycle");
        ::ReleaseDC(dlg.m_hWnd, hDC);
        ::RedrawWindow(dlg.m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        dlg.EndDialog(IDOK);
    });
}

TEST(ResourceCounts, GdiAndUserObjectsDoNotGrowOverDialogRuns) {
    RunOneDialogCycle();  // the system's own one-time objects (fonts, caches) are made here
    AfxDeleteTempObjects();
    const int nGdiBefore = CountGdiObjects();
    const int nUserBefore = CountUserObjects();
    ASSERT_GT(nGdiBefore, 0) << "the count sees no GDI objects at all";
    // A single handle lost per cycle would raise a count by 10.
    for (int i = 0; i < 10; ++i) RunOneDialogCycle();
    AfxDeleteTempObjects();
    EXPECT_EQ(CountGdiObjects(), nGdiBefore);
    EXPECT_EQ(CountUserObjects(), nUserBefore);
}

TEST(ResourceCounts, TheCountSeesObjectsComeAndGo) {
    const int nGdiBefore = CountGdiObjects();
    const int nUserBefore = CountUserObjects();
    // A brush is a GDI object and a menu a USER object, so each count must rise by exactly one.
    // This shows that flat counts elsewhere mean something.
    HBRUSH hBrush = ::CreateSolidBrush(RGB(1, 2, 3));
    HMENU hMenu = ::CreateMenu();
    EXPECT_EQ(CountGdiObjects(), nGdiBefore + 1);
    EXPECT_EQ(CountUserObjects(), nUserBefore + 1);
    ::DestroyMenu(hMenu);
    ::DeleteObject(hBrush);
    EXPECT_EQ(CountGdiObjects(), nGdiBefore);
    EXPECT_EQ(CountUserObjects(), nUserBefore);
}

TEST(GdiOwnership, OwnersReleaseTheirHandlesAndTemporaryWrappersNever) {
    HGDIOBJ hOwned = nullptr;
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap("PICU"));
        // The raw handle outlives its owner so that it can be probed afterwards; GetObjectType
        // returns 0 for a handle that is no longer valid.
        hOwned = bitmap.m_hObject;
        BITMAP bm;
        ASSERT_NE(bitmap.GetBitmap(&bm), 0);
        EXPECT_EQ(bm.bmWidth, 30);
    }
    EXPECT_EQ(::GetObjectType(hOwned), 0u) << "the owner deleted its bitmap";

    HBRUSH hBrush = ::CreateSolidBrush(RGB(9, 9, 9));
    CGdiObject* pTemp = CGdiObject::FromHandle(hBrush);
    EXPECT_EQ(CGdiObject::FromHandle(hBrush), pTemp) << "one wrapper per handle";
    EXPECT_EQ(pTemp->m_hObject, hBrush);
    // pTemp must not be used after this call.
    AfxDeleteTempObjects();
    EXPECT_EQ(::GetObjectType(hBrush), static_cast<DWORD>(OBJ_BRUSH))
        << "a temporary wrapper released its handle";
    ::DeleteObject(hBrush);

    CGdiObject holder;
    HBRUSH hFirst = ::CreateSolidBrush(RGB(1, 1, 1));
    HBRUSH hSecond = ::CreateSolidBrush(RGB(2, 2, 2));
    ASSERT_TRUE(holder.Attach(hFirst));
    ASSERT_TRUE(holder.Attach(hSecond));
    EXPECT_EQ(::GetObjectType(hFirst), 0u) << "attaching another handle released the first";
    // Detach leaves the holder empty, so its destructor does not touch hSecond and the test has to
    // delete it.
    EXPECT_EQ(holder.Detach(), hSecond);
    EXPECT_EQ(::GetObjectType(hSecond), static_cast<DWORD>(OBJ_BRUSH)) << "a detached handle is the caller's";
    ::DeleteObject(hSecond);
}

TEST(WindowOwnership, TemporaryWindowWrappersNeverDestroyTheWindow) {
    HWND hWnd =
        ::CreateWindowExA(0, "STATIC", "temp", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(pTemp->m_hWnd, hWnd);
    AfxDeleteTempObjects();
    EXPECT_TRUE(::IsWindow(hWnd));
    {
        CWnd owner;
        // Makes owner the permanent object and installs the framework's window procedure. Leaving
        // the scope must undo both yet keep the window alive.
        ASSERT_TRUE(owner.SubclassWindow(hWnd));
        EXPECT_EQ(CWnd::FromHandle(hWnd), &owner) << "the permanent object wins";
        EXPECT_FALSE(CWnd().Attach(hWnd)) << "a window has one object";
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr) << "the object left the map with its destruction";
    EXPECT_NE(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc))
        << "the window procedure was put back";
    EXPECT_TRUE(::IsWindow(hWnd));
    ::DestroyWindow(hWnd);
}
}  // namespace
