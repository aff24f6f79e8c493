// Dropping files on a window of the program under test as the shell does: a real WM_DROPFILES
// with a drop block in the program's own memory, made there by the test library's DropHook.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace e2e {

// Hooks the library (a Windows path) into the thread of target and has it post the drop of the
// paths at point (client coordinates of target). false, with what failed in *error, when it could not.
bool DropFilesOn(const std::string& dllPath, HWND target, POINT point, const std::vector<std::string>& paths,
                 std::string* error);

}  // namespace e2e
