// The PC_NOCOLLAPSE rule of the shared palette, for the figures of real displays.
#include "skin/dib_shared.h"

#include <gtest/gtest.h>

TEST(SharedPaletteEntryFlags, LeavesTheStaticColoursAtBothEndsCollapsible) {
    struct Case {
        int nNumColors;
        int nSizePalette;
        int nFirstNoCollapse;
        int nLastNoCollapse;
    };
    const Case cases[] = {
        {20, 256, 10, 245},  // a 256-colour Windows display
        {-1, 256, 0, 255},   // Wine on an 8-bit X display
        {16, 16, 8, 7},      // no room left: nothing gets PC_NOCOLLAPSE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("NUMCOLORS " + std::to_string(c.nNumColors) + ", SIZEPALETTE " +
                     std::to_string(c.nSizePalette));
        for (int i = 0; i < 256; ++i) {
            const BYTE nExpected = i >= c.nFirstNoCollapse && i <= c.nLastNoCollapse ? PC_NOCOLLAPSE : 0;
            EXPECT_EQ(SharedPaletteEntryFlags(i, c.nNumColors, c.nSizePalette), nExpected) << "entry " << i;
        }
    }
}

TEST(SharedPaletteEntryFlags, ASixteenColourTableOnA256ColourDisplay) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(SharedPaletteEntryFlags(i, 20, 256), i >= 10 ? PC_NOCOLLAPSE : 0) << "entry " << i;
}
