// No GDI object is left behind by a button's changes of look or by repaints.
#include "skin_test_dialog.h"
#include "skin/dib_shared.h"
#include "tests/support/gui_object_count.h"

#include <gtest/gtest.h>

namespace {

class GdiObjects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dialog.Open());
        ASSERT_GT(CountGdiObjects(), 0) << "the count sees no GDI objects at all";
        ChangeLooks(4);  // whatever is made once per run is made now
        Repaint(4);
    }
    void TearDown() override { DeleteSharedPalette(); }

    void ChangeLooks(int nChanges) {
        for (int i = 0; i < nChanges; ++i) {
            ::SendMessageA(m_dialog.m_btnOK.m_hWnd, BM_SETSTATE, i % 2 == 0, 0);
            m_dialog.Pump();
        }
    }
    void Repaint(int nTimes) {
        for (int i = 0; i < nTimes; ++i) {
            ::RedrawWindow(m_dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            m_dialog.Pump();
        }
    }

    SkinTestDialog m_dialog;
};

}  // namespace

// The checks below mean something only if the count follows objects as they come and go.
TEST(GdiObjectCount, SeesAnObjectComeAndGo) {
    const int nBefore = CountGdiObjects();
    ASSERT_GT(nBefore, 0) << "the count sees no GDI objects at all";
    const HBRUSH hBrush = ::CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(hBrush, nullptr);
    EXPECT_EQ(CountGdiObjects(), nBefore + 1);
    ::DeleteObject(hBrush);
    EXPECT_EQ(CountGdiObjects(), nBefore);
}

TEST_F(GdiObjects, StayFlatOverAThousandChangesOfLook) {
    const int nBefore = CountGdiObjects();
    ChangeLooks(1000);
    EXPECT_EQ(CountGdiObjects(), nBefore);
}

TEST_F(GdiObjects, StayFlatOverAThousandRepaints) {
    m_dialog.m_listMaps.m_pTexts->Add("alpha  :  A");
    m_dialog.m_listMaps.AddString("alpha");
    m_dialog.m_lblSelected.m_strText = "Current Map";
    Repaint(2);
    const int nBefore = CountGdiObjects();
    Repaint(1000);
    EXPECT_EQ(CountGdiObjects(), nBefore);
}

TEST_F(GdiObjects, StayFlatOverScaledLooksAndChangesOfDpi) {
    const int nBefore = CountGdiObjects();
    for (int i = 0; i < 100; ++i) {
        m_dialog.m_btnOK.SetDpi(i % 2 == 0 ? 144 : 192);  // a smooth and a whole factor
        ChangeLooks(2);
    }
    m_dialog.m_btnOK.SetDpi(96);
    ChangeLooks(2);
    EXPECT_EQ(CountGdiObjects(), nBefore);
}
