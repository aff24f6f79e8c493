// GDI objects and device contexts. An object made by Create*/Load*/Attach owns its handle and
// deletes it once; one made by FromHandle is a temporary wrapper that never deletes anything.
#pragma once
#include "afx/object.h"
#include "afx/cstring.h"

class CWnd;

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;  // DeleteObject when owned

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);  // takes ownership; a null handle leaves the object empty
    HGDIOBJ Detach();
    BOOL DeleteObject();

    // A temporary wrapper, released when the outermost message being handled returns (or by
    // AfxDeleteTempObjects); null for a null handle.
    static CGdiObject* FromHandle(HGDIOBJ hObject);

protected:
    BOOL m_bTemporary = FALSE;
    friend void AfxDeleteTempObjects();
};

class CPalette : public CGdiObject {
public:
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
    static CPalette* FromHandle(HPALETTE hPalette);
};

class CBitmap : public CGdiObject {
public:
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    BOOL LoadBitmap(LPCSTR lpszResourceName);  // LoadBitmapA from AfxGetResourceHandle()
    int GetBitmap(BITMAP* pBitMap) const;
    static CBitmap* FromHandle(HBITMAP hBitmap);
};

class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override = default;  // a CDC never deletes its DC; owners do (CPaintDC)

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC hDC);  // temporary wrapper; null for a null handle

    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);  // previous palette
    UINT RealizePalette();
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF SetTextColor(COLORREF crColor);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                    LPINT lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths);
    int GetDeviceCaps(int nIndex) const;
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL DrawIcon(int x, int y, HICON hIcon);

protected:
    BOOL m_bTemporary = FALSE;
    friend void AfxDeleteTempObjects();
};

// Pairs BeginPaint with EndPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

// Releases every temporary wrapper (GDI objects, DCs, windows, menus).
void AfxDeleteTempObjects();
