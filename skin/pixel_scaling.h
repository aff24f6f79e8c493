// Pictures scaled to another DPI: nearest-neighbour sampling where the factor is whole, so that
// pixel art stays sharp, and a bilinear filter otherwise. No Windows types: the rules are tested
// and could be fuzzed on their own.
#pragma once
#include <cstdint>
#include <vector>

// Rows from the top, one 0x00RRGGBB value a pixel.
struct PixelImage {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * nWidth + x]; }
};

// A length at nDpi of what measures nLength at nBaseDpi, rounded to the nearest unit, halves away
// from zero (as MulDiv rounds).
int ScaleLength(int nLength, unsigned nDpi, unsigned nBaseDpi);
// True when nDpi is a whole multiple of nBaseDpi (1 included).
bool IsWholeFactor(unsigned nDpi, unsigned nBaseDpi);

// Each target pixel takes the source pixel its top-left corner falls in.
PixelImage ScaleNearest(const PixelImage& source, int nWidth, int nHeight);
// Each target pixel's centre sampled between the four nearest source pixel centres; the edges
// repeat their outer pixels.
PixelImage ScaleSmooth(const PixelImage& source, int nWidth, int nHeight);
// The picture at nDpi, drawn for nBaseDpi: both sides by ScaleLength, nearest-neighbour for a
// whole factor, smooth otherwise.
PixelImage ScalePicture(const PixelImage& source, unsigned nDpi, unsigned nBaseDpi);
