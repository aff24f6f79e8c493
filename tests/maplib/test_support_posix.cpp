// The POSIX side of the tests' fixtures: errno texts, a private configuration folder, child runs.
#include "tests/maplib/test_support.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

// Redirects settings through XDG_CONFIG_HOME and runs copies of this program as child processes.
// StoredMapDirOf and ForgetSettingsOf find their file through the same variable, and a started
// copy inherits it, so parent and copy share one settings folder. Both ways of running a copy go
// through StartCopy and WaitFor; RunningCopy holds the process id until the child has been waited
// for, and -1 from then on.
extern char** environ;

const unsigned long kFileNotFound = ENOENT;
// The same code as for a missing file: POSIX reports ENOENT for a missing folder on the way as
// well.
const unsigned long kPathNotFound = ENOENT;
const unsigned long kAccessDenied = EACCES;

const char kProgramSuffix[] = "";

std::string SystemText(unsigned long code) { return std::strerror(static_cast<int>(code)); }

SettingsIsolation::SettingsIsolation() {
    // Stays empty when the variable was unset, so that the destructor can unset it again instead
    // of leaving an empty value.
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) m_savedConfigHome = saved;
    setenv("XDG_CONFIG_HOME", m_configHome.path().c_str(), 1);
}

SettingsIsolation::~SettingsIsolation() {
    if (m_savedConfigHome) {
        setenv("XDG_CONFIG_HOME", m_savedConfigHome->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

namespace {

std::string SettingsFileOf(const std::string& programName) {
    // Call only while XDG_CONFIG_HOME is set, as it is during the life of a SettingsIsolation.
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Taldrin/" + programName + ".ini";
}

}  // namespace

std::optional<std::string> StoredMapDirOf(const std::string& programName) {
    const auto text = ReadFile(SettingsFileOf(programName));
    if (!text) return std::nullopt;
    const std::string key = "\nMapDir=";
    // The added line feed lets the key match on the very first line too. It also shifts positions
    // by one, hence the - 1 below: in "[TaldrinMap]\nMapDir=/a" the key is found at 13, and 13 + 8
    // - 1 = 20 is where /a starts in the text itself.
    const std::size_t start = ("\n" + *text).find(key);
    if (start == std::string::npos) return std::nullopt;
    const std::size_t valueStart = start + key.size() - 1;
    // With no line feed after the value, find gives npos and the count is huge; substr then stops
    // at the end of the text. The value is returned as it stands in the file, with no escapes
    // undone.
    return text->substr(valueStart, text->find('\n', valueStart) - valueStart);
}

void ForgetSettingsOf(const std::string& programName) { std::remove(SettingsFileOf(programName).c_str()); }

void MakeReadOnly(const std::string& path) {
    if (chmod(path.c_str(), 0444) != 0) throw std::runtime_error("cannot make read-only: " + path);
}

void MakeSparseFile(const std::string& path, const std::string& prefix, std::uint64_t size) {
    WriteFile(path, prefix);
    // Growing a file this way makes the added part read as zeros. A size below the prefix's length
    // would cut the prefix instead.
    if (truncate(path.c_str(), static_cast<off_t>(size)) != 0)
        throw std::runtime_error("cannot size " + path);
}

void SetEnvironment(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

namespace {

// Starts a copy of this program; -1 when it could not be started.
pid_t StartCopy(const std::string& copyPath, const std::vector<std::string>& arguments,
                const char* environmentVariable) {
    namespace fs = std::filesystem;
    std::error_code error;
    // On Linux /proc/self/exe leads to the running executable, wherever it was started from.
    fs::copy_file("/proc/self/exe", copyPath, fs::copy_options::overwrite_existing, error);
    if (error) return -1;
    // The pointers lead into copyPath and arguments, which outlive the spawn call; the list must
    // end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(copyPath.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Set in this process because the child is handed environ, and removed right after the spawn
    // so that neither this process nor later children pass for a copy.
    setenv(environmentVariable, "1", 1);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, copyPath.c_str(), nullptr, nullptr, argv.data(), environ);
    unsetenv(environmentVariable);
    // posix_spawn returns an error number rather than -1, so anything but 0 means failure.
    return spawned == 0 ? child : -1;
}

// Also gives -1 for a child ended by a signal, which has no exit code. A successful wait frees the
// process id, so each child is waited for once.
int WaitFor(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

int RunCopyOfThisProgram(const std::string& copyPath, const std::vector<std::string>& arguments,
                         const char* environmentVariable) {
    const pid_t child = StartCopy(copyPath, arguments, environmentVariable);
    return child < 0 ? -1 : WaitFor(child);
}

RunningCopy::RunningCopy(const std::string& copyPath, const std::vector<std::string>& arguments,
                         const char* environmentVariable)
    : m_process(StartCopy(copyPath, arguments, environmentVariable)) {}

RunningCopy::~RunningCopy() { Kill(); }

bool RunningCopy::Started() const { return m_process >= 0; }

// Does nothing after Wait or an earlier Kill, which lets the destructor call it unconditionally.
// Resetting the id matters: the system may give it to another process once the child is gone.
void RunningCopy::Kill() {
    if (m_process < 0) return;
    kill(static_cast<pid_t>(m_process), SIGKILL);
    WaitFor(static_cast<pid_t>(m_process));
    m_process = -1;
}

int RunningCopy::Wait() {
    // A second call, or one after Kill, ends here with -1.
    if (m_process < 0) return -1;
    const int code = WaitFor(static_cast<pid_t>(m_process));
    m_process = -1;
    return code;
}

namespace {

// The filler is 2 << 20 = 2,097,152 bytes. MapDir comes after it, so a reader that took in the
// whole file could give itself away by returning /maps.
std::string TooLargeSettings() { return "[TaldrinMap]\n" + std::string(2 << 20, ';') + "\nMapDir=/maps\n"; }

}  // namespace

const OddSettingsFile kOddSettingsFiles[3] = {{OddSettingsFile::Fifo, "a FIFO"},
                                              {OddSettingsFile::DeviceLink, "a link to a device"},
                                              {OddSettingsFile::TooLarge, "a file of 2 MiB"}};

void MakeOddSettingsFile(const std::string& path, OddSettingsFile::Kind kind, const char* device) {
    // WriteFile returns nothing and throws by itself on failure, so the comma makes that branch
    // count as true.
    const bool made = kind == OddSettingsFile::Fifo         ? mkfifo(path.c_str(), 0644) == 0
                      : kind == OddSettingsFile::DeviceLink ? symlink(device, path.c_str()) == 0
                                                            : (WriteFile(path, TooLargeSettings()), true);
    if (!made) throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
}

bool OddSettingsFileKept(const std::string& path, OddSettingsFile::Kind kind) {
    struct stat status;
    // lstat looks at the link itself; stat would follow it and report the device.
    if (lstat(path.c_str(), &status) != 0) return false;
    switch (kind) {
    case OddSettingsFile::Fifo: return S_ISFIFO(status.st_mode);
    case OddSettingsFile::DeviceLink: return S_ISLNK(status.st_mode);
    case OddSettingsFile::TooLarge: break;
    }
    // Only the regular file gets this far. Opening a FIFO for reading could block until a writer
    // came, so the other kinds are judged by type alone.
    return ReadFile(path) == TooLargeSettings();
}
