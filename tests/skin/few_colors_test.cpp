// A screen of 16 colours or fewer, through the colour-depth query: a warning for every surface,
// 16-colour names for resource bitmaps, and nothing drawn.
#include "skin/screen_dc.h"
#include "skin/dib_shared.h"
#include "skin/dib_source.h"
#include "skin/dib_surface.h"

#include "afx/app.h"
#include "tests/support/message_box_watcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Replaces the screen depth query with a fake and checks what CDibSurface does at low depths. Each
// test sets g_nFakeDepth before it makes a surface, because the constructor already warns and
// picks the bitmap's name. A MessageBoxWatcher collects the warnings, and g_dibShared shows which
// name was looked up.
const char kWarning[] =
    "16 Color Systems Not Supported.\r\n Using control panel please increase the number of colors to 256.";

// A global, because the query is a plain function without arguments and has no other way to get
// the depth of the current case.
int g_nFakeDepth = 4;
int FakeScreenDepth() { return g_nFakeDepth; }

class FewColors : public ::testing::Test {
protected:
    void SetUp() override { SetScreenDepthQuery(FakeScreenDepth); }
    void TearDown() override {
        // Takes the fake out again, so that it does not stay in force for tests that run later in
        // the same process.
        SetScreenDepthQuery(nullptr);
        DeleteSharedPalette();
    }
    ScreenDC m_screen;
};

// Wine's message box may show "\r\n" as a line break with or without the "\r".
std::string WithoutCarriageReturns(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

}  // namespace

// At 4 bits or fewer, "16" goes in before the last character of a resource name: OKU becomes
// OK16U, and the empty name becomes just "16". A null instance means a file path, which stays as
// it is although the warning still comes. Depth 5 is the first without a warning.
TEST_F(FewColors, EverySurfaceWarnsAndLooksUpTheSixteenColourName) {
    struct Case {
        int nDepth;
        HINSTANCE hInstance;
        const char* pszName;
        const char* pszLookedUp;
        bool bWarned;
    };
    const HINSTANCE hModule = GetModuleHandleA(nullptr);
    const Case cases[] = {
        {4, hModule, "OKU", "OK16U", true},
        {4, hModule, "MAIN", "MAI16N", true},
        {1, hModule, "CANCELD", "CANCEL16D", true},
        {4, hModule, "", "16", true},
        {4, nullptr, "C:\\skin\\main.bmp", "C:\\skin\\main.bmp", true},
        {5, hModule, "OKU", "OKU", false},
        {8, hModule, "MAIN", "MAIN", false},
    };
    const std::string strCaption = AfxGetApp()->m_pszAppName;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszName) + " at depth " + std::to_string(c.nDepth));
        g_nFakeDepth = c.nDepth;
        // Must exist before the surface, whose constructor shows the modal box. A new one for each
        // case keeps the counts apart.
        MessageBoxWatcher watcher;
        auto surface = std::make_unique<CDibSurface>(c.hInstance, c.pszName, m_screen);
        const std::vector<SeenMessageBox> seen = watcher.TakeSeen();
        EXPECT_EQ(surface->m_bColorsOK, c.bWarned ? FALSE : TRUE);
        // An assert, because seen[0] is read next.
        ASSERT_EQ(seen.size(), c.bWarned ? 1u : 0u);
        if (c.bWarned) {
            EXPECT_EQ(WithoutCarriageReturns(seen[0].strText), WithoutCarriageReturns(kWarning));
            EXPECT_EQ(seen[0].strCaption, strCaption);
        }
        EXPECT_STREQ(g_dibShared.m_pszName, c.pszLookedUp);
        ASSERT_NE(g_dibShared.m_pSource, nullptr);
        EXPECT_STREQ(g_dibShared.m_pSource->m_pszName, c.pszLookedUp);
    }
}

TEST_F(FewColors, NoResourceBitmapIsDrawn) {
    g_nFakeDepth = 4;
    MessageBoxWatcher watcher;
    const char* const names[] = {"OKU", "OKD", "MAIN"};
    for (const char* pszName : names) {
        SCOPED_TRACE(pszName);
        CDibSurface surface(GetModuleHandleA(nullptr), pszName, m_screen);
        EXPECT_FALSE(surface.Create());
        EXPECT_EQ(surface.m_bm.bmWidth, 0);
        EXPECT_EQ(surface.m_bm.bmHeight, 0);
        EXPECT_FALSE(surface.Blit(CDC::FromHandle(m_screen), 0, 0, 58, 22, SRCCOPY));
    }
    // One warning for each of the three surfaces: the failed Create and Blit add none.
    EXPECT_EQ(watcher.TakeSeen().size(), 3u);
}
