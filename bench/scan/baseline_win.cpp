// The baseline scan with Win32 calls: FindFirstFileA/FindNextFileA, CreateFileA, ReadFile, CloseHandle.
#include "bench/scan/baseline.h"

#include <windows.h>

#include <cstring>
#include <string_view>

std::size_t BaselineScan(const std::string& mapDir) {
    std::size_t titles = 0;
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA((mapDir + "\\*.ini").c_str(), &found);
    // A folder without a matching file ends here too, with 0.
    if (find == INVALID_HANDLE_VALUE) return 0;
    char buffer[4096];
    do {
        const HANDLE file = CreateFileA((mapDir + "\\" + found.cFileName).c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // In a do-while, continue jumps to the condition, so FindNextFileA still moves on past a
        // file that cannot be opened.
        if (file == INVALID_HANDLE_VALUE) continue;
        DWORD count = 0;
        // At the end of the file ReadFile succeeds with a count of 0, so its result alone would
        // not stop the loop.
        while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) {
            if (std::string_view(buffer, count).find("Name=") != std::string_view::npos) {
                ++titles;
                break;
            }
        }
        CloseHandle(file);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return titles;
}
