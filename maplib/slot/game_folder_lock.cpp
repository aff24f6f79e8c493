// The game folder's lock: the platform's lock on the lock file in the folder.
#include "maplib/slot/game_folder_lock.h"

#include "maplib/names/slot_names.h"
#include "maplib/platform/platform.h"

GameFolderLock::Result GameFolderLock::Acquire(const std::string& exeDir, unsigned waitMs) {
    return m_lock.Acquire(platform::JoinPath(exeDir, slot_names::kLockFileName), waitMs);
}
