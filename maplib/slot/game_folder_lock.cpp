// Waiting for the game folder's lock: tries again every few milliseconds until the time is up.
#include "maplib/slot/game_folder_lock.h"

#include <chrono>
#include <thread>

#include "maplib/slot/map_installer.h"
#include "maplib/platform/platform.h"

namespace {

const auto kRetryInterval = std::chrono::milliseconds(20);

}  // namespace

GameFolderLock::~GameFolderLock() { Release(); }

GameFolderLock::Result GameFolderLock::Acquire(const std::string& exeDir, unsigned waitMs) {
    Release();
    if (!OpenFile(platform::JoinPath(exeDir, MapInstaller::kLockFileName))) return Result::Failed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (TryLock()) return Result::Acquired;
        if (m_failed)
            return Result::Failed;  // closing the file now could change the error; it closes at the end
        if (std::chrono::steady_clock::now() >= deadline) {
            Release();
            return Result::Busy;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}
