// The game folder's lock on Windows: LockFileEx on the first byte of the hidden lock file.
#include "maplib/slot/game_folder_lock.h"

#include <windows.h>

bool GameFolderLock::OpenFile(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    m_handle = reinterpret_cast<std::intptr_t>(file);
    m_failed = false;
    return true;
}

bool GameFolderLock::TryLock() {
    OVERLAPPED at = {};
    if (LockFileEx(reinterpret_cast<HANDLE>(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                   1, 0, &at)) {
        m_locked = true;
        return true;
    }
    if (GetLastError() != ERROR_LOCK_VIOLATION) m_failed = true;
    return false;
}

void GameFolderLock::Release() {
    if (m_handle == -1) return;
    const HANDLE file = reinterpret_cast<HANDLE>(m_handle);
    if (m_locked) {
        OVERLAPPED at = {};
        UnlockFileEx(file, 0, 1, 0, &at);  // closing the handle would drop it too, only later
    }
    CloseHandle(file);
    m_handle = -1;
    m_locked = false;
}
