// CCustomBitmapButton: picks its look, remakes the surface when the look changes, sizes itself
// to the bitmap and blits it through the shared palette.
#include "skin/custom_bitmap_button.h"

#include "afx/app.h"
#include "skin/dib_shared.h"
#include "skin/dib_surface.h"

IMPLEMENT_DYNAMIC(CCustomBitmapButton, CBitmapButton)

BEGIN_MESSAGE_MAP(CCustomBitmapButton, CBitmapButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_WM_LBUTTONDOWN()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

namespace {

const char kLookLetters[] = "UDFX";

}  // namespace

CCustomBitmapButton::CCustomBitmapButton() : m_pSurface(nullptr), m_nLastState(Up), m_nDpi(kSkinDpi) {}

CCustomBitmapButton::~CCustomBitmapButton() { delete m_pSurface; }

CCustomBitmapButton::ButtonState CCustomBitmapButton::ChooseLook(UINT nItemState) const {
    if ((nItemState & ODS_SELECTED) != 0 && m_bitmapSel.GetSafeHandle() != nullptr) return Down;
    if ((nItemState & ODS_FOCUS) != 0 && m_bitmapFocus.GetSafeHandle() != nullptr) return Focused;
    if ((nItemState & ODS_DISABLED) != 0 && m_bitmapDisabled.GetSafeHandle() != nullptr) return Disabled;
    return Up;
}

void CCustomBitmapButton::SetDpi(UINT nDpi) {
    if (nDpi == m_nDpi) return;
    m_nDpi = nDpi;
    delete m_pSurface;
    m_pSurface = nullptr;
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CCustomBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const ScopedSharedPalette palette(pDC, TRUE);
    const ButtonState look = ChooseLook(lpDrawItemStruct->itemState);
    CString strName;
    GetWindowText(strName);
    strName += kLookLetters[look];

    if (look != m_nLastState && m_pSurface != nullptr) {
        delete m_pSurface;
        m_pSurface = nullptr;
    }
    m_nLastState = look;
    if (m_pSurface == nullptr) {
        m_pSurface = new CDibSurface(AfxGetResourceHandle(), strName, lpDrawItemStruct->hDC, m_nDpi);
        m_pSurface->Create();
        MoveToSurfaceSize();
    }
    m_pSurface->Blit(pDC, 0, 0, m_pSurface->m_bm.bmWidth, m_pSurface->m_bm.bmHeight, SRCCOPY);
}

// Takes the bitmap's size where the button stands; a surface without a bitmap leaves the size
// as it is, so that the button stays visible and clickable.
void CCustomBitmapButton::MoveToSurfaceSize() {
    CRect rc;
    GetClientRect(rc);
    MapWindowPoints(GetParent(), reinterpret_cast<LPPOINT>(&rc), 2);
    const BITMAP& bm = m_pSurface->m_bm;
    const bool bHasBitmap = bm.bmWidth > 0 && bm.bmHeight > 0;
    MoveWindow(rc.left, rc.top, bHasBitmap ? bm.bmWidth : rc.Width(), bHasBitmap ? bm.bmHeight : rc.Height(),
               TRUE);
}

void CCustomBitmapButton::OnClicked() {}

void CCustomBitmapButton::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) { Default(); }

LRESULT CCustomBitmapButton::OnNcHitTest(CPoint /*point*/) { return Default(); }
