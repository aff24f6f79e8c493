// The import's file calls outside Windows: POSIX writes and fsync.
#include "maplib/platform/file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace import_files {

namespace {

bool CloseAfter(int fd, bool ok) {
    const int saved = errno;
    const bool closed = close(fd) == 0;
    if (!ok) errno = saved;
    return ok && closed;
}

}  // namespace

bool WriteFile(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return CloseAfter(fd, false);
        done += static_cast<std::size_t>(written);
    }
    return CloseAfter(fd, true);
}

bool FlushFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    return CloseAfter(fd, fsync(fd) == 0);
}

}  // namespace import_files
