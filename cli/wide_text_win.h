// Windows: 8-bit text of a code page (CP_ACP, CP_UTF8) as UTF-16, for the console's wide calls.
#pragma once
#include <windows.h>

#include <string>

std::wstring WideText(UINT codePage, const std::string& text);
