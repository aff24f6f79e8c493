// Between packed DIBs, 32-bit pictures and device bitmaps: how a bitmap of the skin is scaled
// to the window's DPI before it becomes device-dependent.
#pragma once
#include <windows.h>

#include "skin/pixel_scaling.h"

// The DIB's pixels as GDI decodes them (any bit count it draws); false when GDI cannot.
bool DecodeDib(const BITMAPINFO* pInfo, const BYTE* pBits, PixelImage& image);
// A device-dependent bitmap compatible with hDC holding the picture, converted through whatever
// palette hDC has selected; null on failure. The caller owns it.
HBITMAP CreateDeviceBitmap(HDC hDC, const PixelImage& image);
