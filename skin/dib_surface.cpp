// CDibSurface: from the current source's packed DIB to a device-dependent bitmap in a memory DC.
#include "skin/dib_surface.h"

#include "afx/app.h"
#include "skin/dib_pixels.h"
#include "skin/dib_shared.h"
#include "skin/dib_source.h"

#include <new>
#include <stdexcept>

namespace {

const char kFewColorsWarning[] =
    "16 Color Systems Not Supported.\r\n Using control panel please increase the number of colors to 256.";

}  // namespace

CDibSurface::CDibSurface(HINSTANCE hInstance, LPCSTR lpszName, HDC hDC, UINT nDpi)
    : m_hInstance(hInstance),
      m_hDC(hDC),
      m_hMemDC(nullptr),
      m_hBitmap(nullptr),
      m_hOldBitmap(nullptr),
      m_bm(),
      m_nDpi(nDpi),
      m_bColorsOK(FALSE) {
    SetName(lpszName);
    InitSource();
}

CDibSurface::~CDibSurface() {
    if (m_hOldBitmap != nullptr) SelectObject(m_hMemDC, m_hOldBitmap);
    if (m_hMemDC != nullptr) DeleteDC(m_hMemDC);
    if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
    SetName(nullptr);
}

void CDibSurface::SetName(LPCSTR lpszName) {
    delete[] g_dibShared.m_pszName;
    g_dibShared.m_pszName = DuplicateName(lpszName);
}

// On a screen of 16 colours or fewer: warns, and looks the resource up under its 16-colour name
// (OKU as OK16U, MAIN as MAI16N).
void CDibSurface::InitSource() {
    m_bColorsOK = ScreenBitsPerPixel() > 4;
    if (!m_bColorsOK) AfxMessageBox(kFewColorsWarning, MB_OK, 0);
    if (m_hInstance != nullptr && !m_bColorsOK) {
        const CString strName(g_dibShared.m_pszName);
        SetName(strName.Left(strName.GetLength() - 1) + "16" + strName.Right(1));
    }
    delete g_dibShared.m_pSource;
    g_dibShared.m_pSource = new (std::nothrow) CDibSource(m_hInstance, g_dibShared.m_pszName, m_hDC);
}

CGdiObject* CDibSurface::MakeDDB() {
    if (g_dibShared.m_pPalette == nullptr) BuildSharedPalette();
    CDibSource* pSource = g_dibShared.m_pSource;
    if (pSource == nullptr || m_hDC == nullptr || pSource->Load() == nullptr) return nullptr;
    const BYTE* pDIB = pSource->GetDIB();
    if (pDIB == nullptr) return nullptr;

    const ScopedSharedPalette palette(CDC::FromHandle(m_hDC), FALSE);
    const auto* pInfo = reinterpret_cast<const BITMAPINFO*>(pDIB);
    const BYTE* pBits = pDIB + pSource->GetLayout().nBitsOffset;
    m_hBitmap = m_nDpi == kSkinDpi
                    ? CreateDIBitmap(m_hDC, &pInfo->bmiHeader, CBM_INIT, pBits, pInfo, DIB_RGB_COLORS)
                    : MakeScaledBitmap(pInfo, pBits);
    if (m_hBitmap == nullptr) return nullptr;
    if (GetObjectA(m_hBitmap, sizeof m_bm, &m_bm) == 0) {
        m_bm = BITMAP();
        return nullptr;
    }
    return CGdiObject::FromHandle(m_hBitmap);
}

// A bitmap from a file may be as large as the loader takes; its scaled pixels may not fit in
// memory, and then there is no bitmap, as for any other failure.
HBITMAP CDibSurface::MakeScaledBitmap(const BITMAPINFO* pInfo, const BYTE* pBits) const {
    try {
        PixelImage picture;
        if (!DecodeDib(pInfo, pBits, picture)) return nullptr;
        return CreateDeviceBitmap(m_hDC, ScalePicture(picture, m_nDpi, kSkinDpi));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {  // more pixels than a vector may hold
        return nullptr;
    }
}

BOOL CDibSurface::Create() {
    if (MakeDDB() == nullptr) return FALSE;
    CDC* pDC = CDC::FromHandle(m_hDC);
    if (pDC == nullptr) return FALSE;
    const ScopedSharedPalette palette(pDC, FALSE);
    if (m_hMemDC == nullptr) {
        m_hMemDC = CreateCompatibleDC(m_hDC);
        if (m_hMemDC == nullptr) return FALSE;
        m_hOldBitmap = SelectObject(m_hMemDC, m_hBitmap);
    }
    return m_hOldBitmap != nullptr;
}

BOOL CDibSurface::Blit(CDC* pDC, int x, int y, int cx, int cy, DWORD dwRop) {
    if (pDC == nullptr || m_hMemDC == nullptr) return FALSE;
    return ::BitBlt(pDC->GetSafeHdc(), x, y, cx, cy, m_hMemDC, 0, 0, dwRop);
}
