// Scaling the skin's pictures to a DPI: the rounding of lengths, which factors count as whole,
// blocks of one pixel for a whole factor, blends between neighbours for any other.
#include "skin/pixel_scaling.h"

#include <gtest/gtest.h>

#include <set>

namespace {

PixelImage Picture(int nWidth, int nHeight, std::vector<uint32_t> pixels) {
    PixelImage image;
    image.nWidth = nWidth;
    image.nHeight = nHeight;
    image.pixels = std::move(pixels);
    return image;
}

const uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

TEST(PixelScaling, LengthsRoundToTheNearestPixelAsMulDivDoes) {
    struct Case {
        int nLength;
        unsigned nDpi;
        int nScaled;
    };
    const Case cases[] = {
        {18, 96, 18},  {18, 120, 23},   {18, 144, 27}, {18, 192, 36}, {58, 144, 87},
        {22, 144, 33}, {389, 144, 584},  // 583.5: halves away from zero
        {1, 144, 2},   {324, 120, 405}, {0, 192, 0},   {-3, 144, -5}, {7, 72, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleLength(c.nLength, c.nDpi, 96), c.nScaled) << c.nLength << " at " << c.nDpi;
}

TEST(PixelScaling, OnlyWholeMultiplesAreWholeFactors) {
    const std::pair<unsigned, bool> cases[] = {{96, true},   {192, true}, {288, true}, {144, false},
                                               {120, false}, {72, false}, {48, false}, {0, false}};
    for (const auto& [nDpi, bWhole] : cases) EXPECT_EQ(IsWholeFactor(nDpi, 96), bWhole) << nDpi;
}

TEST(PixelScaling, AWholeFactorRepeatsEachPixelAsABlock) {
    const PixelImage source = Picture(2, 2, {kBlack, kWhite, kRed, kBlue});
    const PixelImage scaled = ScalePicture(source, 288, 96);
    ASSERT_EQ(scaled.nWidth, 6);
    ASSERT_EQ(scaled.nHeight, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(scaled.At(x, y), source.At(x / 3, y / 3)) << x << "," << y;
}

TEST(PixelScaling, AnotherFactorBlendsNeighboursAndKeepsPlainAreasPlain) {
    // A black and a white column: the pixels between them blend, the outer ones stay as they are.
    const PixelImage edge = Picture(2, 1, {kBlack, kWhite});
    const PixelImage blended = ScalePicture(edge, 144, 96);
    ASSERT_EQ(blended.nWidth, 3);
    ASSERT_EQ(blended.nHeight, 2);
    EXPECT_EQ(blended.At(0, 0), kBlack);
    EXPECT_EQ(blended.At(2, 0), kWhite);
    EXPECT_EQ(blended.At(1, 0), 0x808080u) << "halfway between the two centres";
    EXPECT_EQ(blended.At(1, 1), blended.At(1, 0)) << "a picture one row high repeats it";

    const PixelImage plain = ScalePicture(Picture(3, 3, std::vector<uint32_t>(9, kRed)), 120, 96);
    EXPECT_EQ(std::set<uint32_t>(plain.pixels.begin(), plain.pixels.end()), std::set<uint32_t>{kRed});

    // Every blended channel lies between the source's values around it.
    const PixelImage checks = ScaleSmooth(Picture(2, 2, {kRed, kBlue, kBlue, kRed}), 5, 5);
    for (uint32_t pixel : checks.pixels) EXPECT_EQ(pixel & 0x00FF00, 0u) << std::hex << pixel;
}

TEST(PixelScaling, EmptyPicturesGiveEmptyPictures) {
    EXPECT_TRUE(ScaleSmooth(PixelImage(), 4, 4).pixels == std::vector<uint32_t>(16, 0));
    EXPECT_EQ(ScalePicture(PixelImage(), 192, 96).pixels.size(), 0u);
}

}  // namespace
