// The shared palette of the skin: built once from the first bitmap, selected around every draw.
#include "skin/dib_shared.h"

#include "skin/dib_source.h"
#include "skin/screen_dc.h"

#include <cstddef>
#include <vector>

DibShared g_dibShared = {nullptr, 0, nullptr, nullptr};

namespace {

int RealScreenBitsPerPixel() { return ScreenDC().GetDeviceCaps(BITSPIXEL); }

ScreenDepthQuery g_pfnScreenDepth = RealScreenBitsPerPixel;

// Fills a palette of nColors entries from the colour table at pTable and attaches it to pPalette.
void FillPalette(CPalette* pPalette, const RGBQUAD* pTable, int nColors, int nNumColors, int nSizePalette) {
    // LOGPALETTE declares a single entry, so the size is counted from where the entries begin: for
    // 256 colours, 4 + 256 x 4 = 1028 bytes.
    std::vector<BYTE> buffer(offsetof(LOGPALETTE, palPalEntry) + nColors * sizeof(PALETTEENTRY));
    auto* pLogPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pLogPalette->palVersion = 0x300;
    pLogPalette->palNumEntries = static_cast<WORD>(nColors);
    for (int i = 0; i < nColors; ++i) {
        PALETTEENTRY& entry = pLogPalette->palPalEntry[i];
        entry.peRed = pTable[i].rgbRed;
        entry.peGreen = pTable[i].rgbGreen;
        entry.peBlue = pTable[i].rgbBlue;
        entry.peFlags = SharedPaletteEntryFlags(i, nNumColors, nSizePalette);
    }
    pPalette->Attach(CreatePalette(pLogPalette));
}

}  // namespace

void SetScreenDepthQuery(ScreenDepthQuery pfnQuery) {
    g_pfnScreenDepth = pfnQuery != nullptr ? pfnQuery : RealScreenBitsPerPixel;
}

int ScreenBitsPerPixel() { return g_pfnScreenDepth(); }

// With 20 static colours and a 256-entry palette, nHalf is 10: entries 10 to 245 get
// PC_NOCOLLAPSE, while 0 to 9 and 246 to 255 get 0 and may match the static colours.
BYTE SharedPaletteEntryFlags(int nIndex, int nNumColors, int nSizePalette) {
    const int nHalf = nNumColors / 2;
    return nHalf <= nIndex && nIndex < nSizePalette - nHalf ? PC_NOCOLLAPSE : 0;
}

BOOL BuildSharedPalette() {
    CDibSource* pSource = g_dibShared.m_pSource;
    if (pSource == nullptr || pSource->m_pDC == nullptr) return FALSE;
    // The display's figures come from the screen: the source's own DC belongs to a handler that
    // may have returned long ago.
    const ScreenDC screen;
    // On a display without a palette m_pPalette stays null, so each SelectSharedPalette call comes
    // through here again; a source that is already loaded just returns its handle.
    if ((screen.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0 && g_dibShared.m_pPalette == nullptr)
        g_dibShared.m_pPalette = new CPalette;
    if (pSource->Load() == nullptr) return FALSE;
    const BYTE* pDIB = pSource->GetDIB();
    if (pDIB == nullptr) return FALSE;
    const BmpLayout& layout = pSource->GetLayout();
    g_dibShared.m_nColors = static_cast<int>(layout.nColors);
    // Above 8 bits the pixels hold colours rather than table indexes, so the palette object is
    // left without a handle.
    if (g_dibShared.m_pPalette != nullptr && pSource->GetHeader()->biBitCount <= 8) {
        const auto* pTable = reinterpret_cast<const RGBQUAD*>(pDIB + layout.nColorTableOffset);
        FillPalette(g_dibShared.m_pPalette, pTable, g_dibShared.m_nColors, screen.GetDeviceCaps(NUMCOLORS),
                    screen.GetDeviceCaps(SIZEPALETTE));
    }
    return TRUE;
}

CPalette* SelectSharedPalette(CDC* pDC, BOOL bForceBackground) {
    if (g_dibShared.m_pPalette == nullptr) BuildSharedPalette();
    CPalette* pPalette = g_dibShared.m_pPalette;
    // The handle test catches a palette object that was made but never filled; selecting nothing
    // then leaves pDC as it was.
    if (pDC == nullptr || pPalette == nullptr || pPalette->GetSafeHandle() == nullptr) return nullptr;
    return pDC->SelectPalette(pPalette, bForceBackground);
}

UINT RealizeSelectedPalette(CDC* pDC) {
    if (pDC == nullptr) return 0;
    const UINT nMapped = pDC->RealizePalette();
    return nMapped == GDI_ERROR ? 0 : nMapped;
}

void RestorePalette(CDC* pDC, CPalette* pOldPalette) {
    if (pDC != nullptr && pOldPalette != nullptr) pDC->SelectPalette(pOldPalette, FALSE);
}

// Both pointers are cleared, so a second call does nothing, and a later SelectSharedPalette finds
// no source to build from and returns null.
void DeleteSharedPalette() {
    delete g_dibShared.m_pPalette;
    g_dibShared.m_pPalette = nullptr;
    delete g_dibShared.m_pSource;
    g_dibShared.m_pSource = nullptr;
}

// The initializer selects before the body realizes, so the shared palette is the one mapped. The
// DC must outlive this object, because the destructor selects the old palette back into it.
ScopedSharedPalette::ScopedSharedPalette(CDC* pDC, BOOL bForceBackground)
    : m_pDC(pDC), m_pOldPalette(SelectSharedPalette(pDC, bForceBackground)) {
    RealizeSelectedPalette(pDC);
}

ScopedSharedPalette::~ScopedSharedPalette() { RestorePalette(m_pDC, m_pOldPalette); }
