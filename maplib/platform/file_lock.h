// The one lock of the program's files: an exclusive lock on the first byte of a lock file, tried
// again every few milliseconds until a deadline. Outside Windows an open file description lock
// (fcntl F_OFD_SETLK): it keeps apart processes, Wine's LockFileEx (which Wine takes as an fcntl
// record lock) and two threads of one process; LockFileEx on Windows. The system drops it with
// its process.
#pragma once
#include <string>

#include "maplib/platform/file.h"

namespace platform {

class FileLock {
public:
    enum class Result { Acquired, Busy, Failed };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the lock file (made when missing) and tries for up to waitMs milliseconds (0: once).
    Result Acquire(const std::string& path, unsigned waitMs,
                   File::LockAccess access = File::LockAccess::Everyone);
    // Why the last Acquire did not lock: the system's error (Failed), or kLockBusyError (Busy).
    SystemError Error() const { return SystemError::Of(m_error, m_path); }

private:
    bool TryLock();  // false: held elsewhere (m_error kLockBusyError), or an error (m_failed set)
    void Release();  // unlocks and closes

    File m_file;
    std::string m_path;
    unsigned long m_error = 0;
    bool m_locked = false;
    bool m_failed = false;
};

}  // namespace platform
