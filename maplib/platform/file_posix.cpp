// Files outside Windows: POSIX descriptors, opened close-on-exec.
#include "maplib/platform/file.h"

#include <cerrno>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "maplib/platform/platform.h"

namespace platform {

// Carries out File's calls on descriptors: the opens hand their result straight to the File
// constructor, which reads errno, and reads and writes start again when a signal interrupts them.
// Both copies go through CopyInto, which leaves the target open so that the durable one can still
// flush it. A durable move is a move followed by a flush of the target's folder.
const unsigned long kFileNotFoundError = ENOENT;
const unsigned long kNotAFileError = EISDIR;
const unsigned long kNotARegularFileError = 0x20000001;  // beyond every errno; a text of our own
const unsigned long kInvalidDataError = EBADMSG;
const unsigned long kLockBusyError = EAGAIN;

namespace {

int FlagsFor(WriteTarget target) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    // Replace empties an existing file at the open, so its old content is gone even if the write
    // then fails; ReplaceFileDurably avoids that by writing to a temporary first.
    return target == WriteTarget::NewOnly ? flags | O_EXCL : flags | O_TRUNC;
}

}  // namespace

// Without waiting (a FIFO would wait for a writer; a regular file ignores O_NONBLOCK), and only a
// regular file: a folder fails with kNotAFileError, a FIFO, device or socket with
// kNotARegularFileError.
File File::OpenForRead(const std::string& path, Sharing) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A failed open gives -1, which is kClosed, and errno is still the open's.
    if (fd < 0) return File(fd, path);
    struct stat status;
    unsigned long error = 0;
    if (fstat(fd, &status) != 0) {
        error = static_cast<unsigned long>(errno);
    } else if (S_ISDIR(status.st_mode)) {
        error = kNotAFileError;
    } else if (!S_ISREG(status.st_mode)) {
        error = kNotARegularFileError;
    }
    if (error == 0) return File(fd, path);
    close(fd);
    // Set after close, which may change errno, and before the File whose constructor reads it
    // back.
    SetLastSystemError(error);
    return File(kClosed, path);
}

// A new mode, not a source's: what is written is writable whatever it was copied from.
File File::Create(const std::string& path, WriteTarget target) {
    return File(open(path.c_str(), FlagsFor(target), 0666), path);
}

File File::OpenToFlush(const std::string& path) {
    // Reading access is enough, as fsync does not need a descriptor open for writing.
    return File(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW), path);
}

File File::OpenLockFile(const std::string& path, LockAccess access) {
    // The mode counts only when this open makes the file, and the umask narrows it; an existing
    // lock file keeps its own.
    const mode_t mode = access == LockAccess::Everyone ? 0666 : 0600;
    return File(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode), path);
}

bool File::Read(char* buffer, std::size_t size, std::size_t& count) {
    for (;;) {
        const ssize_t done = read(static_cast<int>(m_handle), buffer, size);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return Failed();
        count = static_cast<std::size_t>(done);
        return true;
    }
}

bool File::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& count) {
    for (;;) {
        // pread leaves the descriptor's position alone, so a Read afterwards goes on where the
        // last Read ended.
        const ssize_t done = pread(static_cast<int>(m_handle), buffer, size, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return Failed();
        count = static_cast<std::size_t>(done);
        return true;
    }
}

std::optional<std::uint64_t> File::Size() {
    struct stat status;
    if (fstat(static_cast<int>(m_handle), &status) != 0) {
        Failed();
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

bool File::Write(const char* data, std::size_t size) {
    // write may take fewer bytes than asked: of 10 bytes it may take 6, and the next round passes
    // the other 4. A size of 0 succeeds without a call.
    while (size > 0) {
        const ssize_t written = write(static_cast<int>(m_handle), data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Failed();
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool File::Flush() { return fsync(static_cast<int>(m_handle)) == 0 || Failed(); }

bool File::CloseHandle(std::intptr_t handle) { return close(static_cast<int>(handle)) == 0; }

namespace {

// Copies in the kernel where it can, else through a buffer.
bool CopyBytes(File& in, File& out) {
    for (;;) {
        // With null offsets the call moves the positions of both descriptors, so the buffer loop
        // below can take over at the point reached.
        const ssize_t count = copy_file_range(static_cast<int>(in.Native()), nullptr,
                                              static_cast<int>(out.Native()), nullptr, 1 << 30, 0);
        if (count > 0) continue;
        if (count == 0) return true;
        if (errno == EINTR) continue;
        // The kernel cannot copy between these two files this way; other errors are real failures
        // and end the copy.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
        return false;
    }
    std::vector<char> buffer(1 << 20);
    for (std::size_t count = 0;;) {
        if (!in.Read(buffer.data(), buffer.size(), count)) return false;
        if (count == 0) return true;
        if (!out.Write(buffer.data(), count)) return false;
    }
}

// Copies source to target with the source's write time; the target stays open in out.
bool CopyInto(const std::string& source, const std::string& target, WriteTarget mode, File& out) {
    File in = File::OpenForRead(source);
    if (!in.IsOpen()) return false;
    struct stat status;
    if (fstat(static_cast<int>(in.Native()), &status) != 0) return false;
    out = File::Create(target, mode);
    if (!out.IsOpen()) return false;
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    // The times are set after the bytes, because each write would set the write time anew. The
    // caller's flush and close come later still.
    return CopyBytes(in, out) && futimens(static_cast<int>(out.Native()), times) == 0;
}

}  // namespace

bool CopyFileDurably(const std::string& source, const std::string& target, WriteTarget mode) {
    File out;
    return CopyInto(source, target, mode, out) && out.Flush() && out.Close();
}

bool CopyFileUnflushed(const std::string& source, const std::string& target) {
    File out;
    return CopyInto(source, target, WriteTarget::NewOnly, out) && out.Close();
}

bool MoveFileOverDurably(const std::string& source, const std::string& target) {
    const std::size_t slash = target.rfind('/');
    // For "maps/a/x.bin" this is "maps/a", for "/x.bin" it is "/", and for "x.bin" it is ".".
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    // False may also mean that the file was moved and only the folder's flush failed.
    return MoveFileOver(source, target) && FlushFolder(dir);
}

}  // namespace platform
