// GDI objects (owning or temporary wrappers) and device contexts.
#include "afx/gdi.h"
#include "afx/app.h"
#include "afx/temp_map.h"
#include "afx/wnd.h"

// Ties GDI handles to C++ objects and forwards drawing calls to Win32. Handles from create and
// load calls pass through Attach, and the destructor deletes them unless the object is marked
// temporary. The FromHandle functions instead return shared wrappers from the temporary maps,
// valid only until AfxDeleteTempObjects runs, so callers must not keep those pointers.
CGdiObject::~CGdiObject() {
    if (!m_bTemporary) DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // A failed create or load arrives here as null and returns before the release, so an object
    // held until now stays.
    if (hObject == nullptr) return FALSE;
    DeleteObject();  // an owned handle held until now is released first
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    // Detach clears the member before the handle is deleted, so a second call, such as the
    // destructor's, finds null and returns FALSE.
    return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    return AfxTempWrapper<CGdiObject>(hObject, &CGdiObject::m_hObject, &CGdiObject::m_bTemporary);
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }

CPalette* CPalette::FromHandle(HPALETTE hPalette) {
    // The members belong to CGdiObject but are named through CPalette, because C++ allows a
    // derived class to form a pointer to a protected member only through its own name.
    return AfxTempWrapper<CPalette>(hPalette, &CPalette::m_hObject, &CPalette::m_bTemporary);
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const { return ::GetObjectA(m_hObject, sizeof(BITMAP), pBitMap); }

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    return AfxTempWrapper<CBitmap>(hBitmap, &CBitmap::m_hObject, &CBitmap::m_bTemporary);
}

CDC* CDC::FromHandle(HDC hDC) { return AfxTempWrapper<CDC>(hDC, &CDC::m_hDC, &CDC::m_bTemporary); }

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    HPALETTE hPalette = pPalette ? static_cast<HPALETTE>(pPalette->m_hObject) : nullptr;
    // The previous palette comes back as a temporary wrapper that does not own it, or as null when
    // the selection fails.
    return CPalette::FromHandle(::SelectPalette(m_hDC, hPalette, bForceBackground));
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
    return ExtTextOut(x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
}

int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    // A null source suits raster operations that read no source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }

// EndPaint uses the handle saved by the constructor, so it matches BeginPaint even if the CWnd was
// detached meanwhile.
CPaintDC::~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
