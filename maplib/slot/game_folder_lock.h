// Exactly one install, Kill or repair works on a game folder at a time, across processes: a lock
// on the file .pellorin.lock in the game folder (hidden on Windows), with LockFileEx on Windows and
// an fcntl record lock elsewhere, which Wine's locks also are. The system drops it with its process.
#pragma once
#include <cstdint>
#include <string>

class GameFolderLock {
public:
    enum class Result { Acquired, Busy, Failed };

    GameFolderLock() = default;
    ~GameFolderLock();
    GameFolderLock(const GameFolderLock&) = delete;
    GameFolderLock& operator=(const GameFolderLock&) = delete;

    // Tries for up to waitMs milliseconds (0: once). Failed: LastSystemError() tells why.
    Result Acquire(const std::string& exeDir, unsigned waitMs);

private:
    bool OpenFile(const std::string& path);  // creates the lock file when missing
    bool TryLock();                          // false: held elsewhere, or an error (m_failed set)
    void Release();                          // unlocks and closes

    std::intptr_t m_handle = -1;  // file descriptor or HANDLE of the lock file; -1 when none
    bool m_locked = false;
    bool m_failed = false;
};
