// Dropping files on a window of the program under test as the shell does: a real WM_DROPFILES
// with a drop block in the program's own memory, made there by the test library PostDrop.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace e2e {

// Loads the library (a Windows path) into the process, then has it post the drop of the paths
// at point (client coordinates of target). false, with what failed in *error, when it could not.
bool DropFilesOn(HANDLE process, const std::string& dllPath, HWND target, POINT point,
                 const std::vector<std::string>& paths, std::string* error);

}  // namespace e2e
