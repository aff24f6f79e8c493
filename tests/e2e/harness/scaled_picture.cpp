// The expectations of scaled pictures, worked out from the source's pixels alone.
#include "tests/e2e/harness/scaled_picture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace e2e {

// Judges a stretched picture by the source's pixels instead of a stored reference.
// ScaledPictureMisfits walks the shown pixels and counts those FitsScaledPixel rejects, by block
// lookup for a whole factor and by colour range otherwise. An enlarged plain block copy passes the
// range test too, so BlendedPixels is what tells a smooth filter from it.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// 96 DPI is the unit, and a half rounds up: 10 at 120 DPI is 12.5 and gives 13.
int ScaledLength(int length, int dpi) { return MulDiv(length, dpi, 96); }

bool IsWholeFactor(int dpi) { return dpi % 96 == 0; }

bool FitsScaledPixel(const Image& source, int width, int height, int x, int y, COLORREF shown, bool whole,
                     int tolerance) {
    // Integer division finds the block: 4 source columns shown as 8 put x = 5 on column 5 * 4 / 8
    // = 2.
    if (whole) return Near(shown, source.At(x * source.width / width, y * source.height / height), tolerance);
    // The centre of the shown pixel, in source pixels, and the source pixels around it.
    const double sx = std::clamp((x + 0.5) * source.width / width - 0.5, 0.0, source.width - 1.0);
    // Border centres can fall outside the source: 2 rows shown as 3 give -0.17 for y = 0 and 1.17
    // for y = 2, held to 0 and 1.
    const double sy = std::clamp((y + 0.5) * source.height / height - 0.5, 0.0, source.height - 1.0);
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    // On the last column or row the neighbour is the pixel itself, so At stays inside the picture.
    const int x1 = std::min(x0 + 1, source.width - 1), y1 = std::min(y0 + 1, source.height - 1);
    const COLORREF around[] = {source.At(x0, y0), source.At(x1, y0), source.At(x0, y1), source.At(x1, y1)};
    for (int shift = 0; shift <= 16; shift += 8) {
        const auto channel = [shift](COLORREF c) { return static_cast<int>((c >> shift) & 0xFF); };
        int low = 255, high = 0;
        for (COLORREF c : around) {
            low = std::min(low, channel(c));
            high = std::max(high, channel(c));
        }
        if (channel(shown) < low - tolerance || channel(shown) > high + tolerance) return false;
    }
    return true;
}

size_t ScaledPictureMisfits(const Image& source, const Image& shown, bool whole, int tolerance) {
    // The added 1 keeps the result above zero even when shown has no pixels, so a failed capture
    // cannot pass as a perfect match.
    if (source.width == 0 || shown.width == 0) return shown.pixels.size() + 1;
    size_t misfits = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            misfits +=
                !FitsScaledPixel(source, shown.width, shown.height, x, y, shown.At(x, y), whole, tolerance);
    return misfits;
}

size_t BlendedPixels(const Image& source, const Image& shown) {
    const std::set<COLORREF> colours(source.pixels.begin(), source.pixels.end());
    return static_cast<size_t>(std::count_if(shown.pixels.begin(), shown.pixels.end(),
                                             [&](COLORREF c) { return colours.count(c) == 0; }));
}

}  // namespace e2e
