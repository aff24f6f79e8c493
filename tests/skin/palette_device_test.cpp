// The shared palette on a real palette device (an 8-bit X display under Wine): built once from
// the first bitmap, with the PC_NOCOLLAPSE rule for the device's figures, and used for the rest.
// These run in a process of their own on that display (palette_device.sh).
#include "fixture_dib.h"
#include "skin/screen_dc.h"
#include "skin/dib_shared.h"
#include "skin/dib_surface.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PaletteDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(GetDeviceCaps(m_screen, RASTERCAPS) & RC_PALETTE, 0) << "needs a palette display";
        DeleteSharedPalette();
    }
    void TearDown() override { DeleteSharedPalette(); }

    std::unique_ptr<CDibSurface> MakeCreated(LPCSTR lpszName) {
        auto surface = std::make_unique<CDibSurface>(GetModuleHandleA(nullptr), lpszName, m_screen);
        surface->Create();
        return surface;
    }

    std::vector<PALETTEENTRY> SharedEntries() const {
        HPALETTE hPalette = static_cast<HPALETTE>(g_dibShared.m_pPalette->GetSafeHandle());
        std::vector<PALETTEENTRY> entries(GetPaletteEntries(hPalette, 0, 0, nullptr));
        GetPaletteEntries(hPalette, 0, static_cast<UINT>(entries.size()), entries.data());
        return entries;
    }

    void ExpectPaletteOf(LPCSTR lpszName) const {
        const FixtureDib dib = LoadFixtureDib(lpszName);
        const std::vector<PALETTEENTRY> entries = SharedEntries();
        ASSERT_EQ(entries.size(), dib.colors.size());
        const int nNumColors = GetDeviceCaps(m_screen, NUMCOLORS);
        const int nSizePalette = GetDeviceCaps(m_screen, SIZEPALETTE);
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            EXPECT_EQ(entries[i].peRed, dib.colors[i].rgbRed);
            EXPECT_EQ(entries[i].peGreen, dib.colors[i].rgbGreen);
            EXPECT_EQ(entries[i].peBlue, dib.colors[i].rgbBlue);
            EXPECT_EQ(entries[i].peFlags,
                      SharedPaletteEntryFlags(static_cast<int>(i), nNumColors, nSizePalette));
        }
    }

    ScreenDC m_screen;
};

}  // namespace

TEST_F(PaletteDevice, IsBuiltOnceFromTheFirstBitmap) {
    auto main = MakeCreated("MAIN");
    ASSERT_NE(g_dibShared.m_pPalette, nullptr);
    ASSERT_NE(g_dibShared.m_pPalette->GetSafeHandle(), nullptr);
    const HGDIOBJ hPalette = g_dibShared.m_pPalette->GetSafeHandle();
    EXPECT_EQ(g_dibShared.m_nColors, 256);
    ExpectPaletteOf("MAIN");

    auto ok = MakeCreated("OKU");
    auto sixteen = MakeCreated("CLR16");
    EXPECT_EQ(g_dibShared.m_pPalette->GetSafeHandle(), hPalette);
    ExpectPaletteOf("MAIN");
}

TEST_F(PaletteDevice, HasSixteenEntriesForASixteenColourFirstBitmap) {
    auto sixteen = MakeCreated("CLR16");
    ASSERT_NE(g_dibShared.m_pPalette, nullptr);
    EXPECT_EQ(g_dibShared.m_nColors, 16);
    ExpectPaletteOf("CLR16");
}

// Wine converts bitmaps to its fixed X colour map whatever logical palette is selected
// (RealizePalette maps nothing), so what can be seen of the mapping is the later bitmaps' device
// format, the palette left as the first bitmap made it, and the DC's own palette given back.
TEST_F(PaletteDevice, LaterBitmapsAreMadeThroughItInDeviceFormat) {
    auto main = MakeCreated("MAIN");
    const HGDIOBJ hPalette = g_dibShared.m_pPalette->GetSafeHandle();
    const HGDIOBJ hScreenPalette = GetCurrentObject(m_screen, OBJ_PAL);
    auto ok = MakeCreated("OKU");
    ASSERT_EQ(ok->m_bm.bmWidth, 58);
    EXPECT_EQ(ok->m_bm.bmBitsPixel, 8);
    EXPECT_EQ(g_dibShared.m_pPalette->GetSafeHandle(), hPalette);
    EXPECT_EQ(GetCurrentObject(m_screen, OBJ_PAL), hScreenPalette) << "the DC's palette is given back";
    ExpectPaletteOf("MAIN");
}

TEST_F(PaletteDevice, StaysEmptyWhenTheFirstBitmapIsMissing) {
    auto missing = MakeCreated("NOSUCH");
    ASSERT_NE(g_dibShared.m_pPalette, nullptr);
    EXPECT_EQ(g_dibShared.m_pPalette->GetSafeHandle(), nullptr);
    auto ok = MakeCreated("OKU");
    EXPECT_EQ(ok->m_bm.bmWidth, 58);
    EXPECT_EQ(ok->m_bm.bmHeight, 22);
    EXPECT_EQ(g_dibShared.m_pPalette->GetSafeHandle(), nullptr);
    EXPECT_EQ(SelectSharedPalette(CDC::FromHandle(m_screen), TRUE), nullptr);
}

TEST_F(PaletteDevice, SelectAndRestoreLeaveTheDCsOwnPalette) {
    auto main = MakeCreated("MAIN");
    HDC hMemDC = CreateCompatibleDC(m_screen);
    const HGDIOBJ hOwn = GetCurrentObject(hMemDC, OBJ_PAL);
    CDC* pDC = CDC::FromHandle(hMemDC);
    CPalette* pOld = SelectSharedPalette(pDC, TRUE);
    EXPECT_NE(pOld, nullptr);
    EXPECT_EQ(GetCurrentObject(hMemDC, OBJ_PAL), g_dibShared.m_pPalette->GetSafeHandle());
    RestorePalette(pDC, pOld);
    EXPECT_EQ(GetCurrentObject(hMemDC, OBJ_PAL), hOwn);
    DeleteDC(hMemDC);
}
