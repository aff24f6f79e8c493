// The lock outside Windows: an open file description lock on the first byte of the lock file.
// It conflicts with the classic record locks Wine takes for LockFileEx, and unlike them also
// with a second descriptor of the same process.
#include "maplib/platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>

namespace platform {

bool FileLock::TryLock() {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    if (fcntl(static_cast<int>(m_file.Native()), F_OFD_SETLK, &lock) == 0) {
        m_locked = true;
        return true;
    }
    m_error = LastSystemError();
    if (errno != EACCES && errno != EAGAIN && errno != EINTR) m_failed = true;
    return false;
}

// Closing the only descriptor of the open file description drops the lock.
void FileLock::Release() {
    m_file = File();
    m_locked = false;
}

}  // namespace platform
