// File stamps and the large-piece reader outside Windows: stat, and read on a descriptor.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "maplib/platform/file_stamp.h"
#include "maplib/platform/system_error.h"

namespace platform {

const std::int64_t kStampTicksPerSecond = 1000000000;
const char kStampBuild[] = "posix";

namespace {

std::int64_t Ticks(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * kStampTicksPerSecond + time.tv_nsec;
}

std::optional<FileStamp> StampOfStatus(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        errno = EISDIR;
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.writeTime = Ticks(status.st_mtim);
    stamp.changeTime = Ticks(status.st_ctim);
    stamp.fileId = static_cast<std::uint64_t>(status.st_ino);
    return stamp;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return StampOfStatus(status);
}

FileReader::~FileReader() { Close(); }

void FileReader::Close() {
    if (m_handle != -1) close(static_cast<int>(m_handle));
    m_handle = -1;
}

bool FileReader::Open(const std::string& path) {
    Close();
    // O_NONBLOCK: a pipe or a device in the folder does not hold the open; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status;
    std::optional<FileStamp> stamp;
    if (fstat(fd, &status) == 0) stamp = StampOfStatus(status);
    if (!stamp) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return false;
    }
    m_handle = fd;
    m_path = path;
    m_stamp = *stamp;
    return true;
}

std::size_t FileReader::Read(void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = read(static_cast<int>(m_handle), buffer, size);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) throw FileReadError(SystemError::Of(static_cast<unsigned long>(errno), m_path));
    }
}

bool MarkHidden(const std::string&) { return true; }

}  // namespace platform
