// Writing a file piece by piece: open with O_EXCL and O_NOFOLLOW, write, fsync.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "maplib/platform/file_writer.h"

namespace platform {

// Keeps one descriptor in m_handle, where a negative value means that no file is open. Create sets
// it, and Finish and Discard put it back to -1, so the destructor leaves a finished file alone.
FileWriter::~FileWriter() { Discard(); }

bool FileWriter::Create(const std::string& path) {
    Discard();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    m_handle = fd;
    m_path = path;
    return true;
}

bool FileWriter::Write(const char* data, std::size_t size) {
    const int fd = static_cast<int>(m_handle);
    for (std::size_t done = 0; done < size;) {
        const ssize_t count = write(fd, data + done, size - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        // write may take fewer bytes than asked: of 100, a count of 60 moves done to 60 and the
        // next call asks for 40.
        done += static_cast<std::size_t>(count);
    }
    return true;
}

bool FileWriter::Finish() {
    const int fd = static_cast<int>(m_handle);
    const bool flushed = fsync(fd) == 0;
    const int saved = errno;
    const bool closed = close(fd) == 0;
    m_handle = -1;
    if (!flushed) errno = saved;
    return flushed && closed;
}

void FileWriter::Discard() {
    if (m_handle < 0) return;
    // close and unlink may change errno, which the caller may still want after a failed Write.
    const int saved = errno;
    close(static_cast<int>(m_handle));
    unlink(m_path.c_str());
    m_handle = -1;
    errno = saved;
}

}  // namespace platform
