// Waiting for a lock: tries again every few milliseconds until the time is up.
#include "maplib/platform/file_lock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

const auto kRetryInterval = std::chrono::milliseconds(20);

}  // namespace

FileLock::~FileLock() { Release(); }

FileLock::Result FileLock::Acquire(const std::string& path, unsigned waitMs, File::LockAccess access) {
    Release();
    m_path = path;
    m_failed = false;
    m_file = File::OpenLockFile(path, access);
    if (!m_file.IsOpen()) {
        m_error = m_file.ErrorCode();
        return Result::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (TryLock()) return Result::Acquired;
        if (m_failed) {
            Release();  // keeps the error
            return Result::Failed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Release();
            m_error = kLockBusyError;
            return Result::Busy;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

}  // namespace platform
