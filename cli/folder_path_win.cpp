// Absolute folder paths on Windows: the system's full path name, without a trailing backslash
// except for a drive's root.
#include "cli/folder_path.h"

#include <windows.h>

#include "maplib/platform/system_error.h"

// Checks the attributes first, then asks for the full name with a buffer that grows until the name
// fits.
std::optional<std::string> AbsoluteFolder(const std::string& path, std::string& error) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = SystemErrorText(attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY);
        return std::nullopt;
    }
    std::string full(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (length == 0) {
            error = SystemErrorText(GetLastError());
            return std::nullopt;
        }
        // On success length leaves out the closing null, so it is below the buffer size. Otherwise
        // it is the size needed with the null, which the next try uses.
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    // "C:\\" has three characters and keeps its backslash, because "C:" alone means the current
    // folder on that drive.
    if (full.size() > 3 && full.back() == '\\') full.pop_back();
    return full;
}
