// The game folder's lock outside Windows: an fcntl record lock on the first byte of the lock
// file, the kind Wine takes for LockFileEx, so that both exclude each other.
#include "maplib/slot/game_folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// O_NOFOLLOW: a link planted at the lock's name cannot make us create a file elsewhere.
bool GameFolderLock::OpenFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    m_handle = fd;
    m_failed = false;
    return true;
}

bool GameFolderLock::TryLock() {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    if (fcntl(static_cast<int>(m_handle), F_SETLK, &lock) == 0) {
        m_locked = true;
        return true;
    }
    if (errno != EACCES && errno != EAGAIN && errno != EINTR) m_failed = true;
    return false;
}

// Closing the descriptor drops the lock.
void GameFolderLock::Release() {
    if (m_handle >= 0) close(static_cast<int>(m_handle));
    m_handle = -1;
    m_locked = false;
}
