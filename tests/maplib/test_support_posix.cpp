// The POSIX side of the tests' fixtures: errno texts, a private configuration folder, child runs.
#include "tests/maplib/test_support.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

const unsigned long kFileNotFound = ENOENT;
const unsigned long kPathNotFound = ENOENT;

const char kProgramSuffix[] = "";

std::string SystemText(unsigned long code) { return std::strerror(static_cast<int>(code)); }

SettingsIsolation::SettingsIsolation() {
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
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Taldrin/" + programName + ".ini";
}

}  // namespace

std::optional<std::string> StoredMapDirOf(const std::string& programName) {
    const auto text = ReadFile(SettingsFileOf(programName));
    if (!text) return std::nullopt;
    const std::string key = "\nMapDir=";
    const std::size_t start = ("\n" + *text).find(key);
    if (start == std::string::npos) return std::nullopt;
    const std::size_t valueStart = start + key.size() - 1;
    return text->substr(valueStart, text->find('\n', valueStart) - valueStart);
}

void ForgetSettingsOf(const std::string& programName) { std::remove(SettingsFileOf(programName).c_str()); }

int RunCopyOfThisProgram(const std::string& copyPath, const std::vector<std::string>& arguments,
                         const char* environmentVariable) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy_file("/proc/self/exe", copyPath, fs::copy_options::overwrite_existing, error);
    if (error) return -1;
    std::vector<char*> argv{const_cast<char*>(copyPath.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    setenv(environmentVariable, "1", 1);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, copyPath.c_str(), nullptr, nullptr, argv.data(), environ);
    unsetenv(environmentVariable);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
