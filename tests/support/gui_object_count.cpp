// Object counts by GetGuiResources, or by walking the handle values where it reports nothing.
#include "tests/support/gui_object_count.h"
#include <windows.h>

namespace {
// Wine resolves a handle value whose high word is 0 by its table index alone, through its own
// lookup, so the walk needs no knowledge of where or how Wine keeps its tables.
const UINT_PTR kFirstHandle = 0x20;
const UINT_PTR kLastHandle = 0xFFFF;

bool IsOwnWindow(HWND hWnd) {
    DWORD nProcessId = 0;
    return ::IsWindow(hWnd) && ::GetWindowThreadProcessId(hWnd, &nProcessId) &&
           nProcessId == ::GetCurrentProcessId();
}
}  // namespace

int CountGdiObjects() {
    if (DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<int>(n);
    int nLive = 0;
    for (UINT_PTR h = kFirstHandle; h <= kLastHandle; ++h)
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(h)) != 0) ++nLive;
    return nLive;
}

int CountUserObjects() {
    if (DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS)) return static_cast<int>(n);
    int nLive = 0;
    // Wine gives USER objects even handle values.
    for (UINT_PTR h = kFirstHandle; h <= kLastHandle; h += 2)
        if (IsOwnWindow(reinterpret_cast<HWND>(h)) || ::IsMenu(reinterpret_cast<HMENU>(h))) ++nLive;
    return nLive;
}
