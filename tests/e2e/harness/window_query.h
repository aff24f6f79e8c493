// Finding and reading the windows of another process (handles and texts are system-wide).
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace e2e {

// A visible top-level window of the process with that class; caption must match when given.
HWND FindTopLevel(DWORD processId, const char* className, const char* caption = nullptr);
HWND WaitForTopLevel(DWORD processId, const char* className, const char* caption, DWORD timeoutMs);
// Every visible top-level window of the process.
std::vector<HWND> TopLevelWindows(DWORD processId);

std::vector<HWND> ChildWindows(HWND parent);
std::string ClassName(HWND hwnd);
// The text as the control itself reports it (WM_GETTEXT, marshalled across processes).
std::string ControlText(HWND hwnd);
// A text without the '&' marks of its mnemonics.
std::string WithoutMnemonics(const std::string& text);

RECT WindowScreenRect(HWND hwnd);
RECT ClientScreenRect(HWND hwnd);
POINT CentreOf(const RECT& rect);

}  // namespace e2e
