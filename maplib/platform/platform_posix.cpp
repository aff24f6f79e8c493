// Folders and paths outside Windows: POSIX calls.
#include "maplib/platform/platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "maplib/names/text_codes.h"
#include "maplib/platform/system_error.h"

namespace platform {

// The calls here are thin layers over POSIX, and where one fails its reason stays in errno, which
// LastSystemError hands on and SystemErrorText turns into words. A caller therefore has to fetch
// the code before another call changes errno; StatFile and FlushFolder set errno themselves so
// that it fits the result they return. A FolderListing is the exception in keeping state between
// calls: its open directory stream, which Next advances and the destructor closes.
const char kPathSeparator = '/';
const bool kNamesIgnoreCase = false;

// An empty folder name means the root folder, as the paths joined to it do.
FolderListing::FolderListing(const std::string& dir, const char* extension)
    : m_handle(opendir(dir.empty() ? "/" : dir.c_str())), m_extension(extension) {}

FolderListing::~FolderListing() {
    if (m_handle) closedir(static_cast<DIR*>(m_handle));
}

bool FolderListing::Next(std::string& name) {
    if (!m_handle) return false;
    // Entries that do not match are skipped, so one call may read many of them. A null from
    // readdir ends the loop at the end of the folder and on an error alike, and both give false.
    while (const dirent* entry = readdir(static_cast<DIR*>(m_handle))) {
        if (text_codes::EndsWithIgnoringAsciiCase(entry->d_name, m_extension)) {
            name = entry->d_name;
            return true;
        }
    }
    return false;
}

void LowerCase(std::string& text) { text = text_codes::LowerAscii(std::move(text)); }

bool FileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool EntryExists(const std::string& path) {
    struct stat status;
    // lstat looks at the link itself, while stat in FileExists follows it: a link to a missing
    // file exists here but not there.
    return lstat(path.c_str(), &status) == 0;
}

std::optional<FileInfo> StatFile(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        // stat has succeeded, so errno holds no reason for the refusal; one is set for callers
        // that report LastSystemError.
        errno = EISDIR;
        return std::nullopt;
    }
    FileInfo info;
    info.size = static_cast<std::uint64_t>(status.st_size);
    // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005. The seconds are widened first so
    // that the product is computed in 64 bits.
    info.writeTime = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    info.readOnly = (status.st_mode & S_IWUSR) == 0;
    return info;
}

// Renaming and deleting need only the folder's permission here; a file its owner may not write
// counts as read-only all the same, as on Windows.
bool CanDelete(const std::string& path) {
    // Without O_CREAT and O_TRUNC the probe neither makes a missing file nor empties an existing
    // one.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool FlushFolder(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    // close may change errno, so the value fsync left is carried across it for the caller.
    const int saved = errno;
    close(fd);
    errno = saved;
    return ok;
}

bool MoveFileOver(const std::string& source, const std::string& target) {
    return rename(source.c_str(), target.c_str()) == 0;
}

bool DeleteFileAt(const std::string& path) { return unlink(path.c_str()) == 0; }

bool ClearReadOnly(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && chmod(path.c_str(), status.st_mode | S_IWUSR) == 0;
}

bool MakePrivateFolders(const std::string& folder) {
    // mkdir makes one level at a time, so parents come first: "/a/b" makes "/a", then finds no
    // further slash and makes the whole path. The search starts at 1 because a leading slash would
    // give an empty name.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

std::string ExecutableName() {
    char path[4096];
    // readlink writes no terminator, hence the string built from the returned length; if it fails,
    // the name the program was started by is used.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name = length > 0 ? std::string(path, static_cast<std::size_t>(length))
                                  : std::string(program_invocation_name);
    // Without a slash, npos + 1 is 0 and the whole name stays. "/opt/a.b.c" becomes "a.b", while
    // ".tool" keeps its leading dot.
    name = name.substr(name.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "";
    }
    return std::string(home) + "/.config";
}

}  // namespace platform

void SetLastSystemError(unsigned long code) { errno = static_cast<int>(code); }

unsigned long LastSystemError() { return static_cast<unsigned long>(errno); }

std::string SystemErrorText(unsigned long code) {
    if (code == platform::kNotARegularFileError) return platform::kNotARegularFileText;
    char buffer[256];
    // GNU strerror_r: returns the text, which may or may not be in the buffer.
    const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    return std::string(text).substr(0, 255);
}
