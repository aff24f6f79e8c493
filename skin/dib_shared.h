// The skin's module-wide state (DibShared), the one palette that every bitmap surface shares,
// the four functions around drawing with it, and the query for the screen's colour depth.
#pragma once
#include "afx/gdi.h"

class CDibSource;

struct DibShared {
    CPalette* m_pPalette;   // owned; made on a palette device only
    int m_nColors;          // colour count of the current source's bitmap
    LPSTR m_pszName;        // owned; the name of the surface being constructed
    CDibSource* m_pSource;  // owned; the source of the surface constructed last
};

// All null at start. The application ends with DeleteSharedPalette().
extern DibShared g_dibShared;

// Makes and fills the shared palette on a palette device, from the current source's colour
// table, and sets m_nColors. FALSE without a loadable current source.
BOOL BuildSharedPalette();
// Selects the shared palette (built first when there is none yet) and returns the palette pDC
// held before; null, selecting nothing, when there is no usable shared palette.
CPalette* SelectSharedPalette(CDC* pDC, BOOL bForceBackground);
// Entries mapped by RealizePalette; 0 when it fails.
UINT RealizeSelectedPalette(CDC* pDC);
// Selects pOldPalette back as a foreground palette; nothing for null.
void RestorePalette(CDC* pDC, CPalette* pOldPalette);
// At the end of the program: deletes the shared palette and the last current source.
void DeleteSharedPalette();

// peFlags of palette entry nIndex on a device with these NUMCOLORS and SIZEPALETTE:
// PC_NOCOLLAPSE except for the device's static colours, half of them at each end.
BYTE SharedPaletteEntryFlags(int nIndex, int nNumColors, int nSizePalette);

// Selects the shared palette into a DC and realizes it for one scope; restores the old one after.
class ScopedSharedPalette {
public:
    ScopedSharedPalette(CDC* pDC, BOOL bForceBackground);
    ~ScopedSharedPalette();
    ScopedSharedPalette(const ScopedSharedPalette&) = delete;
    ScopedSharedPalette& operator=(const ScopedSharedPalette&) = delete;

private:
    CDC* m_pDC;
    CPalette* m_pOldPalette;
};

// The screen's bits per pixel; through a replaceable query, so that a test can stand in a
// 16-colour screen. SetScreenDepthQuery(nullptr) puts the real screen back.
typedef int (*ScreenDepthQuery)();
void SetScreenDepthQuery(ScreenDepthQuery pfnQuery);
int ScreenBitsPerPixel();
