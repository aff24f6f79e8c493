// The platform services outside Windows: POSIX folders and files, names matched without regard to case.
#include "maplib/platform/platform.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "maplib/platform/system_error.h"

namespace platform {

const char kPathSeparator = '/';
const unsigned long kInvalidDataError = EBADMSG;

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool EndsWithIgnoringCase(const char* name, const std::string& suffix) {
    const std::size_t length = std::strlen(name);
    return length >= suffix.size() &&
           EqualIgnoringCase(name + length - suffix.size(), suffix.c_str(), suffix.size());
}

// Closes a descriptor without letting close() change errno, which holds the reason of a failure.
void CloseKeepingErrno(int fd) {
    const int saved = errno;
    close(fd);
    errno = saved;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

// An empty folder name means the root folder, as the paths joined to it do.
FolderListing::FolderListing(const std::string& dir, const char* extension)
    : m_handle(opendir(dir.empty() ? "/" : dir.c_str())), m_extension(extension) {}

FolderListing::~FolderListing() {
    if (m_handle) closedir(static_cast<DIR*>(m_handle));
}

bool FolderListing::Next(std::string& name) {
    if (!m_handle) return false;
    while (const dirent* entry = readdir(static_cast<DIR*>(m_handle))) {
        if (EndsWithIgnoringCase(entry->d_name, m_extension)) {
            name = entry->d_name;
            return true;
        }
    }
    return false;
}

TextFile::~TextFile() { Close(); }

bool TextFile::Open(const std::string& path) {
    Close();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    m_handle = fd;
    m_path = path;
    m_len = 0;
    // Linux opens a folder like a file; its first read tells, without an extra call per file.
    try {
        m_pending = Fill();
    } catch (const FileReadError& error) {
        if (error.code() != EISDIR) throw;
        Close();
        return false;
    }
    return true;
}

void TextFile::Close() {
    if (m_handle >= 0) close(static_cast<int>(m_handle));
    m_handle = -1;
}

bool TextFile::Fill() {
    for (;;) {
        const ssize_t count = read(static_cast<int>(m_handle), m_buffer, sizeof m_buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throw FileReadError(m_path, static_cast<unsigned long>(errno));
        m_len = static_cast<std::size_t>(count);
        return count > 0;
    }
}

void LowerCase(std::string& text) {
    for (char& c : text) c = LowerAscii(c);
}

std::string ResolveName(const std::string& dir, const std::string& name) {
    const std::string exact = JoinPath(dir, name);
    struct stat status;
    if (lstat(exact.c_str(), &status) == 0) return exact;
    DIR* folder = opendir(dir.c_str());
    if (!folder) return exact;
    std::string found = exact;
    while (const dirent* entry = readdir(folder)) {
        if (std::strlen(entry->d_name) == name.size() &&
            EqualIgnoringCase(entry->d_name, name.c_str(), name.size())) {
            found = JoinPath(dir, entry->d_name);
            break;
        }
    }
    closedir(folder);
    return found;
}

bool FileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

std::optional<FileInfo> StatFile(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        errno = EISDIR;
        return std::nullopt;
    }
    FileInfo info;
    info.size = static_cast<std::uint64_t>(status.st_size);
    info.writeTime = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    info.readOnly = (status.st_mode & S_IWUSR) == 0;
    return info;
}

// Renaming and deleting need only the folder's permission here; a file its owner may not write
// counts as read-only all the same, as on Windows.
bool CanDelete(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

namespace {

int OpenFlagsFor(WriteTarget mode) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    return mode == WriteTarget::NewOnly ? flags | O_EXCL | O_NOFOLLOW : flags | O_TRUNC;
}

// Copies in the kernel where it can, else through a buffer.
bool CopyBytes(int in, int out) {
    for (;;) {
        const ssize_t count = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (count > 0) continue;
        if (count == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
        return false;
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t count = read(in, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return count == 0;
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(count))) return false;
    }
}

}  // namespace

bool CopyFileDurably(const std::string& source, const std::string& target, WriteTarget mode) {
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat status;
    if (fstat(in, &status) != 0) {
        CloseKeepingErrno(in);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        close(in);
        errno = EISDIR;
        return false;
    }
    // A new mode, not the source's: the copy is writable whatever the source was.
    const int out = open(target.c_str(), OpenFlagsFor(mode), 0666);
    if (out < 0) {
        CloseKeepingErrno(in);
        return false;
    }
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    const bool ok = CopyBytes(in, out) && futimens(out, times) == 0 && fsync(out) == 0;
    CloseKeepingErrno(in);
    if (!ok) {
        CloseKeepingErrno(out);
        return false;
    }
    return close(out) == 0;
}

bool FlushFolder(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    CloseKeepingErrno(fd);
    return ok;
}

bool WriteFileDurably(const std::string& path, const std::string& bytes, WriteTarget mode) {
    const int fd = open(path.c_str(), OpenFlagsFor(mode), 0666);
    if (fd < 0) return false;
    if (!WriteAll(fd, bytes.data(), bytes.size()) || fsync(fd) != 0) {
        CloseKeepingErrno(fd);
        return false;
    }
    return close(fd) == 0;
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxSize) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 || bytes.size() + static_cast<std::size_t>(count) > maxSize) {
            CloseKeepingErrno(fd);
            return std::nullopt;
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return bytes;
}

bool MoveFileOver(const std::string& source, const std::string& target) {
    return rename(source.c_str(), target.c_str()) == 0;
}

bool DeleteFileAt(const std::string& path) { return unlink(path.c_str()) == 0; }

bool ClearReadOnly(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && chmod(path.c_str(), status.st_mode | S_IWUSR) == 0;
}

}  // namespace platform

unsigned long LastSystemError() { return static_cast<unsigned long>(errno); }

std::string SystemErrorText(unsigned long code) {
    char buffer[256];
    // GNU strerror_r: returns the text, which may or may not be in the buffer.
    const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    return std::string(text).substr(0, 255);
}
