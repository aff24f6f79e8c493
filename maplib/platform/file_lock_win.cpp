// The lock on Windows: LockFileEx on the first byte of the lock file.
#include "maplib/platform/file_lock.h"

#include <windows.h>

namespace platform {

bool FileLock::TryLock() {
    OVERLAPPED at = {};
    if (LockFileEx(reinterpret_cast<HANDLE>(m_file.Native()),
                   LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        m_locked = true;
        return true;
    }
    m_error = GetLastError();
    if (m_error != ERROR_LOCK_VIOLATION) m_failed = true;
    return false;
}

void FileLock::Release() {
    if (m_locked) {
        OVERLAPPED at = {};
        UnlockFileEx(reinterpret_cast<HANDLE>(m_file.Native()), 0, 1, 0,
                     &at);  // closing drops it too, only later
    }
    m_file = File();
    m_locked = false;
}

}  // namespace platform
