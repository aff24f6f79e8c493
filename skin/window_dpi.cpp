// WindowDpi: the system's DPI for a window, by the newest query the system has.
#include "skin/window_dpi.h"

#include "skin/pixel_scaling.h"
#include "skin/screen_dc.h"

namespace {

typedef UINT(WINAPI* GetDpiForWindowFunction)(HWND);

// User32 is loaded in every windowed process, so its handle stays valid.
GetDpiForWindowFunction FindGetDpiForWindow() {
    HMODULE hUser = ::GetModuleHandleA("user32.dll");
    if (hUser == nullptr) return nullptr;
    return reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(::GetProcAddress(hUser, "GetDpiForWindow")));
}

}  // namespace

UINT WindowDpi(HWND hWnd) {
    static const GetDpiForWindowFunction pfnGetDpiForWindow = FindGetDpiForWindow();
    if (pfnGetDpiForWindow != nullptr && hWnd != nullptr) {
        const UINT nDpi = pfnGetDpiForWindow(hWnd);
        if (nDpi != 0) return nDpi;
    }
    const int nScreenDpi = ScreenDC().GetDeviceCaps(LOGPIXELSY);
    return nScreenDpi > 0 ? static_cast<UINT>(nScreenDpi) : kSkinDpi;
}

int ScaleToDpi(int nLength, UINT nDpi) { return ScaleLength(nLength, nDpi, kSkinDpi); }
