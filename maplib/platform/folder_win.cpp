// Making and removing folders: CreateDirectoryA, RemoveDirectoryA.
#include <windows.h>

#include "maplib/platform/folder.h"

namespace platform {

// Passes both calls on to Win32 and counts an existing folder as success, telling it from a file
// by its attributes.
bool MakeFolder(const std::string& path) {
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would accept a failed
    // query.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
}

bool RemoveFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

}  // namespace platform
