// The block the shell hands a window with WM_DROPFILES: a DROPFILES header and the file names.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

// A movable global block holding the ANSI paths, dropped at point (client coordinates); the
// window that receives it frees it with DragFinish. Null when the memory cannot be had.
HDROP MakeDropFiles(const std::vector<std::string>& paths, POINT point);
