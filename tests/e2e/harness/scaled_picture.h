// How a picture of the 96-DPI skin must look on a screen of another DPI: for a whole factor,
// each of its pixels repeated as a block (nearest neighbour); for any other, each shown pixel a
// blend of the source pixels around the place its centre falls on (a smooth filter).
#pragma once
#include <windows.h>

#include "tests/support/pixel_capture.h"

namespace e2e {

// The DPI the screen reports to programs here (LOGPIXELSY), as the program under test sees it.
int ScreenDpi();
// A length of the 96-DPI skin at dpi, rounded as MulDiv rounds.
int ScaledLength(int length, int dpi);
bool IsWholeFactor(int dpi);

// The source picture stretched over width x height: does the shown colour fit its pixel (x, y)?
// Its block's pixel for a whole factor; otherwise within the channel range of the (up to four)
// source pixels nearest to the pixel's centre; either give or take tolerance in each channel.
bool FitsScaledPixel(const Image& source, int width, int height, int x, int y, COLORREF shown, bool whole,
                     int tolerance);
// Pixels of shown (the whole picture at that size) that do not fit.
size_t ScaledPictureMisfits(const Image& source, const Image& shown, bool whole, int tolerance);
// Pixels of shown whose colour the source has nowhere: blends, which only a smooth filter makes.
size_t BlendedPixels(const Image& source, const Image& shown);

}  // namespace e2e
