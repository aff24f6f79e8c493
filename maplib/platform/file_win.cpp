// The import's file calls on Windows: CreateFileA, WriteFile and FlushFileBuffers.
#include "maplib/platform/file.h"

#include <algorithm>
#include <windows.h>

namespace import_files {

namespace {

bool CloseAfter(HANDLE handle, bool ok) {
    const DWORD saved = GetLastError();
    const bool closed = CloseHandle(handle) != FALSE;
    if (!ok) SetLastError(saved);
    return ok && closed;
}

}  // namespace

bool WriteFile(const std::string& path, const std::string& bytes) {
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    for (std::size_t done = 0; done < bytes.size();) {
        const DWORD block = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data() + done, block, &written, nullptr))
            return CloseAfter(handle, false);
        done += written;
    }
    return CloseAfter(handle, true);
}

bool FlushFile(const std::string& path) {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    return CloseAfter(handle, FlushFileBuffers(handle) != FALSE);
}

}  // namespace import_files
