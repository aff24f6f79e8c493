// Nearest-neighbour and bilinear scaling of 32-bit pictures.
#include "skin/pixel_scaling.h"

#include <algorithm>
#include <cmath>

namespace {

// Shifts 0, 8 and 16 pick blue, green and red out of 0x00RRGGBB.
uint32_t Channel(uint32_t pixel, int nShift) { return (pixel >> nShift) & 0xFF; }

// Where the centre of target pixel i of nTarget falls among nSource source pixels, clamped to
// the outer centres: the first of the two neighbours and the weight of the second.
struct Sample {
    int nFirst;
    int nSecond;
    double dWeight;
};

// The table has one entry per target column or row, so ScaleSmooth works out each position once
// and not again for every pixel. nSource must be at least 1, as std::clamp needs an upper bound no
// lower than 0.
std::vector<Sample> Samples(int nSource, int nTarget) {
    std::vector<Sample> samples(static_cast<size_t>(nTarget));
    for (int i = 0; i < nTarget; ++i) {
        // From 2 pixels to 3, the positions are -0.17, 0.5 and 1.17, clamped to 0, 0.5 and 1: the
        // outer pixels are taken as they are and the middle one is an even mix.
        const double dPos =
            std::clamp((i + 0.5) * nSource / nTarget - 0.5, 0.0, static_cast<double>(nSource - 1));
        const int nFirst = static_cast<int>(std::floor(dPos));
        // At the last source pixel both neighbours are that pixel, so no index passes the end.
        samples[static_cast<size_t>(i)] = {nFirst, std::min(nFirst + 1, nSource - 1), dPos - nFirst};
    }
    return samples;
}

// A negative side becomes 0, which leaves no pixels and keeps the callers' loops, and their
// divisions by the target size, from running.
PixelImage Blank(int nWidth, int nHeight) {
    PixelImage image;
    image.nWidth = std::max(nWidth, 0);
    image.nHeight = std::max(nHeight, 0);
    image.pixels.assign(static_cast<size_t>(image.nWidth) * image.nHeight, 0);
    return image;
}

}  // namespace

// The 64-bit product cannot overflow. Half the base is added away from zero because integer
// division cuts towards zero: 5 at 144 over 96 is (720 + 48) / 96 = 8, and -5 gives -8.
int ScaleLength(int nLength, unsigned nDpi, unsigned nBaseDpi) {
    if (nBaseDpi == 0) return nLength;
    const int64_t nProduct = static_cast<int64_t>(nLength) * nDpi;
    const int64_t nHalf = nBaseDpi / 2;
    return static_cast<int>(nProduct >= 0 ? (nProduct + nHalf) / nBaseDpi : (nProduct - nHalf) / nBaseDpi);
}

bool IsWholeFactor(unsigned nDpi, unsigned nBaseDpi) {
    // The zero test must come before the remainder. The second test rules out an nDpi of 0, whose
    // remainder is also 0.
    return nBaseDpi != 0 && nDpi >= nBaseDpi && nDpi % nBaseDpi == 0;
}

PixelImage ScaleNearest(const PixelImage& source, int nWidth, int nHeight) {
    PixelImage target = Blank(nWidth, nHeight);
    if (source.nWidth <= 0 || source.nHeight <= 0) return target;
    for (int y = 0; y < target.nHeight; ++y) {
        // Rounding down repeats rows evenly: 2 rows drawn as 4 read 0, 0, 1, 1. As y stays below
        // the target height, the result stays below the source height.
        const int ySource = static_cast<int>(static_cast<int64_t>(y) * source.nHeight / target.nHeight);
        for (int x = 0; x < target.nWidth; ++x) {
            const int xSource = static_cast<int>(static_cast<int64_t>(x) * source.nWidth / target.nWidth);
            target.pixels[static_cast<size_t>(y) * target.nWidth + x] = source.At(xSource, ySource);
        }
    }
    return target;
}

PixelImage ScaleSmooth(const PixelImage& source, int nWidth, int nHeight) {
    PixelImage target = Blank(nWidth, nHeight);
    // Samples needs a source pixel, so an empty source leaves the target all zero.
    if (source.nWidth <= 0 || source.nHeight <= 0) return target;
    const std::vector<Sample> columns = Samples(source.nWidth, target.nWidth);
    const std::vector<Sample> rows = Samples(source.nHeight, target.nHeight);
    for (int y = 0; y < target.nHeight; ++y) {
        const Sample& row = rows[static_cast<size_t>(y)];
        for (int x = 0; x < target.nWidth; ++x) {
            const Sample& column = columns[static_cast<size_t>(x)];
            const uint32_t corners[4] = {
                source.At(column.nFirst, row.nFirst), source.At(column.nSecond, row.nFirst),
                source.At(column.nFirst, row.nSecond), source.At(column.nSecond, row.nSecond)};
            uint32_t pixel = 0;
            // Each colour is blended on its own, first along the two rows and then between them;
            // the unused top byte stays 0.
            for (int nShift = 0; nShift <= 16; nShift += 8) {
                const double dTop = Channel(corners[0], nShift) * (1 - column.dWeight) +
                                    Channel(corners[1], nShift) * column.dWeight;
                const double dBottom = Channel(corners[2], nShift) * (1 - column.dWeight) +
                                       Channel(corners[3], nShift) * column.dWeight;
                const double dValue = dTop * (1 - row.dWeight) + dBottom * row.dWeight;
                // The clamp keeps a value from spilling into the next colour's bits.
                pixel |= static_cast<uint32_t>(std::lround(std::clamp(dValue, 0.0, 255.0))) << nShift;
            }
            target.pixels[static_cast<size_t>(y) * target.nWidth + x] = pixel;
        }
    }
    return target;
}

PixelImage ScalePicture(const PixelImage& source, unsigned nDpi, unsigned nBaseDpi) {
    const int nWidth = ScaleLength(source.nWidth, nDpi, nBaseDpi);
    const int nHeight = ScaleLength(source.nHeight, nDpi, nBaseDpi);
    // At factor 1 the nearest-neighbour way copies the picture exactly.
    return IsWholeFactor(nDpi, nBaseDpi) ? ScaleNearest(source, nWidth, nHeight)
                                         : ScaleSmooth(source, nWidth, nHeight);
}
