// What the drop scenarios write into the program's memory for PostDrop: the window, the point
// of the drop, then the paths, each ended by a NUL, the list ended by one more.
#pragma once
#include <windows.h>

struct DropRequest {
    HWND hWnd;
    POINT point;  // client coordinates of hWnd
    // the paths follow
};
