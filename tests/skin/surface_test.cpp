// Bitmap surfaces on a true-colour display: made from the current source, drawn exactly, and
// never with a palette object.
#include "bmp_file_builder.h"
#include "fixture_dib.h"
#include "tests/support/pixel_capture.h"
#include "skin/screen_dc.h"
#include "skin/dib_shared.h"
#include "skin/dib_source.h"
#include "skin/dib_surface.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exercises CDibSurface on the screen DC, against pixels from LoadFixtureDib and against files
// built for the test. Constructing a surface already changes g_dibShared, which the surfaces have
// in common; Create then makes the bitmap from whatever source is in force at that moment. The
// tests therefore depend on the order of construction, Create and palette selection, and the
// fixture drops the shared palette before and after each one. Drawing is checked by reading the
// pixels back.
class TrueColorSurface : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, while TearDown still runs.
        ASSERT_EQ(GetDeviceCaps(m_screen, RASTERCAPS) & RC_PALETTE, 0) << "needs a true-colour display";
        DeleteSharedPalette();
    }
    void TearDown() override { DeleteSharedPalette(); }

    // Only constructs the surface, so a bad name shows up later, in Create. With a null instance
    // the name is a file path instead of a bitmap in this executable.
    std::unique_ptr<CDibSurface> Make(LPCSTR lpszName, HINSTANCE hInstance = GetModuleHandleA(nullptr)) {
        return std::make_unique<CDibSurface>(hInstance, lpszName, m_screen);
    }

    ScreenDC m_screen;
};

void ExpectShows(CDibSurface& surface, const FixtureDib& dib) {
    ASSERT_EQ(surface.m_bm.bmWidth, dib.nWidth);
    ASSERT_EQ(surface.m_bm.bmHeight, dib.nHeight);
    const Image shown = CaptureDc(surface.m_hMemDC, RECT{0, 0, dib.nWidth, dib.nHeight});
    ASSERT_TRUE(shown.IsValid());
    // Mismatches are counted so that a wrong bitmap gives one failure with a total, not one for
    // each pixel.
    int nWrong = 0;
    for (int y = 0; y < dib.nHeight; ++y)
        for (int x = 0; x < dib.nWidth; ++x) nWrong += shown.At(x, y) != dib.At(x, y);
    EXPECT_EQ(nWrong, 0) << "pixels that differ from the bitmap";
}

// A 24-bit file of that size.
BmpFileShape TrueColorShape(int32_t nWidth, int32_t nHeight) {
    BmpFileShape shape;
    shape.biWidth = nWidth;
    shape.biHeight = nHeight;
    shape.biBitCount = 24;
    return shape;
}

}  // namespace

TEST_F(TrueColorSurface, MakesEveryBitmapWithoutAPaletteObject) {
    const char* const names[] = {"MAIN", "OKU", "CLR16", "RGB24"};
    for (const char* pszName : names) {
        SCOPED_TRACE(pszName);
        auto surface = Make(pszName);
        ASSERT_TRUE(surface->Create());
        EXPECT_TRUE(surface->m_bColorsOK);
        ExpectShows(*surface, LoadFixtureDib(pszName));
        EXPECT_EQ(SelectSharedPalette(CDC::FromHandle(m_screen), TRUE), nullptr);
        EXPECT_EQ(g_dibShared.m_pPalette, nullptr);
    }
}

TEST_F(TrueColorSurface, EveryPaletteSelectionRefreshesTheColourCount) {
    auto main = Make("MAIN");
    ASSERT_TRUE(main->Create());
    auto truecolor = Make("RGB24");
    // RGB24 is only constructed, never created, yet the count follows it: 0 here, then 16 once
    // CLR16 is constructed and the palette selected again.
    SelectSharedPalette(CDC::FromHandle(m_screen), TRUE);
    EXPECT_EQ(g_dibShared.m_nColors, 0);
    auto sixteen = Make("CLR16");
    SelectSharedPalette(CDC::FromHandle(m_screen), TRUE);
    EXPECT_EQ(g_dibShared.m_nColors, 16);
}

TEST_F(TrueColorSurface, BlitCopiesTheBitmapIntoTheTarget) {
    auto surface = Make("OKU");
    ASSERT_TRUE(surface->Create());
    const Canvas target(70, 30, RGB(255, 255, 255));
    ASSERT_TRUE(target.IsValid());
    EXPECT_TRUE(surface->Blit(CDC::FromHandle(target.Dc()), 5, 3, 58, 22, SRCCOPY));
    // The capture starts at the blit's origin and is 63 - 5 = 58 by 25 - 3 = 22, so its
    // coordinates are the bitmap's own and (57, 21) is the last pixel.
    const Image shown = CaptureDc(target.Dc(), RECT{5, 3, 63, 25});
    const FixtureDib dib = LoadFixtureDib("OKU");
    EXPECT_EQ(shown.At(0, 0), dib.At(0, 0));
    EXPECT_EQ(shown.At(57, 21), dib.At(57, 21));
    EXPECT_EQ(shown.At(30, 10), dib.At(30, 10));
}

TEST_F(TrueColorSurface, AFailedSurfaceDrawsNothing) {
    auto surface = Make("NOSUCH");
    EXPECT_FALSE(surface->Create());
    EXPECT_EQ(surface->m_bm.bmWidth, 0);
    EXPECT_EQ(surface->m_bm.bmHeight, 0);
    EXPECT_EQ(surface->m_hBitmap, nullptr);
    EXPECT_FALSE(surface->Blit(CDC::FromHandle(m_screen), 0, 0, 10, 10, SRCCOPY));
    auto made = Make("OKU");
    ASSERT_TRUE(made->Create());
    // This surface has a bitmap, so the null target alone makes Blit fail.
    EXPECT_FALSE(made->Blit(nullptr, 0, 0, 58, 22, SRCCOPY));
}

TEST_F(TrueColorSurface, ASurfaceFromAFileHasNoInstance) {
    TempFile file(BuildBmpFile(TrueColorShape(7, 5)));
    auto surface = Make(file.Path().c_str(), nullptr);
    ASSERT_TRUE(surface->Create());
    EXPECT_EQ(surface->m_bm.bmWidth, 7);
    EXPECT_EQ(surface->m_bm.bmHeight, 5);
}

TEST_F(TrueColorSurface, CreateUsesTheSourceOfTheSurfaceConstructedLast) {
    auto first = Make("OKU");
    auto second = Make("MAIN");
    // OKU is 58 by 22, but the second constructor has replaced the shared source, so the first
    // surface gets MAIN at 32 by 24.
    ASSERT_TRUE(first->Create());
    EXPECT_EQ(first->m_bm.bmWidth, 32);
    EXPECT_EQ(first->m_bm.bmHeight, 24);
}

TEST_F(TrueColorSurface, DeletingASurfaceClearsTheSharedName) {
    auto surface = Make("OKU");
    ASSERT_NE(g_dibShared.m_pszName, nullptr);
    EXPECT_STREQ(g_dibShared.m_pszName, "OKU");
    surface.reset();
    EXPECT_EQ(g_dibShared.m_pszName, nullptr);
    // The source outlives the surface and keeps its own name; the shared name stays null until the
    // next constructor sets it.
    ASSERT_NE(g_dibShared.m_pSource, nullptr);
    EXPECT_STREQ(g_dibShared.m_pSource->m_pszName, "OKU");
    auto next = Make("MAIN");
    EXPECT_STREQ(g_dibShared.m_pszName, "MAIN");
}

TEST_F(TrueColorSurface, AtAnotherDpiTheBitmapIsMadeScaled) {
    TempFile file(BuildBmpFile(TrueColorShape(7, 5)));
    // Sizes scale by nDpi / 96 and halves round up: at 144, 7 * 1.5 = 10.5 gives 11 and 5 * 1.5 =
    // 7.5 gives 8.
    const std::pair<UINT, SIZE> cases[] = {{192, {14, 10}}, {144, {11, 8}}, {96, {7, 5}}};
    for (const auto& [nDpi, size] : cases) {
        CDibSurface surface(nullptr, file.Path().c_str(), m_screen, nDpi);
        ASSERT_TRUE(surface.Create()) << nDpi;
        EXPECT_EQ(surface.m_bm.bmWidth, size.cx) << nDpi;
        EXPECT_EQ(surface.m_bm.bmHeight, size.cy) << nDpi;
    }
}

// The largest file the loader takes, 8,000 pixels square, would need gigabytes at three times
// its size: there is no bitmap then, and nothing breaks.
TEST_F(TrueColorSurface, AScaledBitmapBeyondMemoryIsNoBitmap) {
    BmpFileShape shape;
    shape.biWidth = 8000;
    shape.biHeight = 8000;
    TempFile file(BuildBmpFile(shape));
    // 288 / 96 = 3, so the bitmap would be 24,000 pixels square, or 576 million pixels.
    CDibSurface surface(nullptr, file.Path().c_str(), m_screen, 288);
    EXPECT_FALSE(surface.Create());
    EXPECT_EQ(surface.m_bm.bmWidth, 0);
    EXPECT_EQ(surface.m_hBitmap, nullptr);
}
