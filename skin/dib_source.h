// CDibSource: one packed device-independent bitmap, loaded on first demand from the module's
// bitmap resources or from a BMP file; and ReadBmpFile, which reads such a file into memory.
#pragma once
#include "afx/file.h"
#include "afx/gdi.h"
#include "skin/bmp_layout.h"

class CDibSource {
public:
    // hInstance null: lpszName is the path of a BMP file. Loads nothing.
    CDibSource(HINSTANCE hInstance, LPCSTR lpszName, HDC hDC);
    ~CDibSource();
    CDibSource(const CDibSource&) = delete;
    CDibSource& operator=(const CDibSource&) = delete;

    HGLOBAL Load();  // once; null when the bitmap is missing or refused
    void Lock();     // once, after a successful Load
    BYTE* GetDIB();
    BITMAPINFOHEADER* GetHeader();
    // Where the colour table and the bits lie in the block; valid once Load succeeded.
    const BmpLayout& GetLayout() const { return m_layout; }

    HINSTANCE m_hInstance;
    LPSTR m_pszName;  // owned copy; may be null
    HDC m_hDC;        // the constructing handler's DC; valid only while it runs
    CDC* m_pDC;       // its temporary wrapper; only ever tested against null
    HGLOBAL m_hDIB;
    BYTE* m_pDIB;

private:
    HGLOBAL LoadResourceBitmap();
    HGLOBAL LoadFileBitmap();

    BmpLayout m_layout = {};
};

// A heap copy of a name, to be freed with delete[]; null for null.
LPSTR DuplicateName(LPCSTR lpszName);

// Reads a BMP file from its start into a new moveable global memory block holding the packed
// DIB, and returns it unlocked (the caller owns it), or null for a file it refuses. The block's
// header has biClrUsed and biSizeImage filled in; whatever the file does not hold is zero. With
// pLayout, the block's layout is stored there. A read or seek error raises CFileException, after
// the block has been freed.
HGLOBAL ReadBmpFile(CFile& file, BmpLayout* pLayout = nullptr);
