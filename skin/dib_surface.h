// CDibSurface: one bitmap of the skin made device-dependent once, at the DPI of the window it is
// drawn in, and kept selected in a memory DC of its own, so that every repaint is one block transfer.
#pragma once
#include "afx/gdi.h"
#include "skin/window_dpi.h"

class CDibSurface {
public:
    // hInstance null: lpszName is a BMP file path. Replaces the skin's current source and name;
    // Create() must follow before another surface is constructed. Makes no GDI object. At nDpi
    // other than kSkinDpi the bitmap is made scaled by nDpi / kSkinDpi (see ScalePicture).
    CDibSurface(HINSTANCE hInstance, LPCSTR lpszName, HDC hDC, UINT nDpi = kSkinDpi);
    ~CDibSurface();
    CDibSurface(const CDibSurface&) = delete;
    CDibSurface& operator=(const CDibSurface&) = delete;

    // Makes the bitmap and the memory DC, inside the handler whose DC was passed. TRUE when both exist.
    BOOL Create();
    // BitBlt from the surface at (0, 0) into pDC; FALSE when nothing could be drawn.
    BOOL Blit(CDC* pDC, int x, int y, int cx, int cy, DWORD dwRop);

    HINSTANCE m_hInstance;
    HDC m_hDC;             // the constructing handler's DC; used only by Create
    HDC m_hMemDC;          // owned
    HBITMAP m_hBitmap;     // owned
    HGDIOBJ m_hOldBitmap;  // m_hMemDC's bitmap before m_hBitmap
    BITMAP m_bm;           // all zero until Create succeeds; the scaled size
    UINT m_nDpi;           // the DPI the bitmap is made for
    BOOL m_bColorsOK;      // the screen has more than 4 bits per pixel

private:
    void SetName(LPCSTR lpszName);
    void InitSource();
    CGdiObject* MakeDDB();
    // The bitmap of the DIB at m_nDpi, while the shared palette is selected into m_hDC.
    HBITMAP MakeScaledBitmap(const BITMAPINFO* pInfo, const BYTE* pBits) const;
};
