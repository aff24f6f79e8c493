// The settings outside Windows: an initialization file named after the application, in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config) under Taldrin/. A save reads, changes and
// replaces the file under a lock on a lock file beside it, so that two programs saving at once
// keep each other's change; a file that cannot be read or parsed is never written over.
#include "maplib/settings/settings_backend.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "maplib/settings/ini_document.h"
#include "maplib/platform/system_error.h"

namespace {

std::string g_applicationName;  // empty: the executable's name

// The executable's file name without its folder and its last extension.
std::string ExecutableName() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name = length > 0 ? std::string(path, static_cast<std::size_t>(length))
                                  : std::string(program_invocation_name);
    name = name.substr(name.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::string ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "";
    }
    return std::string(home) + "/.config";
}

std::string SettingsFolder() { return ConfigFolder() + "/Taldrin"; }

std::string SettingsPath() {
    return SettingsFolder() + "/" + (g_applicationName.empty() ? ExecutableName() : g_applicationName) +
           ".ini";
}

std::string ErrnoText(const std::string& path) { return path + ": " + SystemErrorText(LastSystemError()); }

// What the file holds: a missing file holds nothing; one that cannot be read or parsed gives no
// document and the reason.
std::optional<IniDocument> ReadDocument(const std::string& path, std::string& problem) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return IniDocument();
        problem = ErrnoText(path);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
        if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
    }
    if (count < 0) problem = ErrnoText(path);
    close(fd);
    if (count < 0) return std::nullopt;
    std::string error;
    auto document = IniDocument::Parse(text, &error);
    if (!document) problem = path + ": " + error;
    return document;
}

bool MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// Holds a write lock on the lock file for as long as it lives. An open file description lock, so
// that it also keeps apart two threads of one process, and ends with the process.
class SettingsLock {
public:
    SettingsLock() = default;
    ~SettingsLock() {
        if (m_fd >= 0) close(m_fd);
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // Waits until the lock is free; false (errno set) when the lock file cannot be made or locked.
    bool Acquire(const std::string& path) {
        m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) return false;
        struct flock range = {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        int result;
        while ((result = fcntl(m_fd, F_OFD_SETLKW, &range)) != 0 && errno == EINTR) {}
        return result == 0;
    }

private:
    int m_fd = -1;
};

bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writes a new file beside the settings and renames it into place, so that the file is always
// either the old one or the new one, never half-written.
SaveResult WriteDocument(const std::string& path, const IniDocument& document) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return {false, ErrnoText(temporary)};
    std::optional<SaveResult> failure;
    if (!WriteAll(fd, document.Serialize()) || fsync(fd) != 0) failure = SaveResult{false, ErrnoText(path)};
    if (close(fd) != 0 && !failure) failure = SaveResult{false, ErrnoText(path)};
    if (!failure && rename(temporary.c_str(), path.c_str()) != 0)
        failure = SaveResult{false, ErrnoText(path)};
    if (failure) {
        unlink(temporary.c_str());
        return *failure;
    }
    return {};
}

}  // namespace

namespace settings_backend {

std::string Read(const char* name) {
    std::string problem;
    const auto document = ReadDocument(SettingsPath(), problem);
    return document ? document->Get(kReadSection, name).value_or("") : "";
}

SaveResult Write(std::initializer_list<std::pair<const char*, std::string>> values) {
    const std::string path = SettingsPath();
    if (!MakeFolders(SettingsFolder())) return {false, ErrnoText(SettingsFolder())};
    SettingsLock lock;
    if (!lock.Acquire(path + ".lock")) return {false, ErrnoText(path + ".lock")};
    std::string problem;
    auto document = ReadDocument(path, problem);
    if (!document) return {false, problem};
    for (const auto& [name, value] : values) document->Set(kWriteSection, name, value);
    return WriteDocument(path, *document);
}

std::optional<std::string> ReadProblem() {
    std::string problem;
    if (ReadDocument(SettingsPath(), problem)) return std::nullopt;
    return problem;
}

void UseApplicationName(const std::string& name) { g_applicationName = name; }

}  // namespace settings_backend
