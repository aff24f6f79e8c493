// Exactly one install, Kill or repair works on a game folder at a time, across processes: the
// platform's lock on the file .pellorin.lock in the game folder (hidden on Windows).
#pragma once
#include <string>

#include "maplib/platform/file_lock.h"

class GameFolderLock {
public:
    using Result = platform::FileLock::Result;

    // Tries for up to waitMs milliseconds (0: once). Failed: Error() and LastSystemError() tell why.
    Result Acquire(const std::string& exeDir, unsigned waitMs);
    SystemError Error() const { return m_lock.Error(); }

private:
    platform::FileLock m_lock;
};
