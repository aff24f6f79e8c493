// The settings outside Windows: an initialization file named after the application, in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config) under Taldrin/.
#include "maplib/settings_backend.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "maplib/ini_document.h"

namespace {

// The executable's file name without its folder and its last extension.
std::string ApplicationName() {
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

std::string SettingsPath() { return SettingsFolder() + "/" + ApplicationName() + ".ini"; }

// What the file holds; an unreadable or garbled file holds nothing.
IniDocument ReadDocument(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return IniDocument();
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
        if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    if (count < 0) return IniDocument();
    return IniDocument::Parse(text).value_or(IniDocument());
}

bool MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// Writes a temporary file beside the settings and renames it into place, so that the file is
// always either the old one or the new one, never half-written.
void WriteDocument(const std::string& path, const IniDocument& document) {
    if (!MakeFolders(SettingsFolder())) return;
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string text = document.Serialize();
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        ok = written > 0;
        if (ok) done += static_cast<std::size_t>(written);
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) unlink(temporary.c_str());
}

}  // namespace

namespace settings_backend {

std::string Read(const char* name) {
    return ReadDocument(SettingsPath()).Get(kReadSection, name).value_or("");
}

void Write(const char* name, const std::string& value) {
    const std::string path = SettingsPath();
    IniDocument document = ReadDocument(path);
    document.Set(kWriteSection, name, value);
    WriteDocument(path, document);
}

}  // namespace settings_backend
