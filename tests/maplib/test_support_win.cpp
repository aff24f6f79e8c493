// The Windows side of the tests' fixtures: FormatMessageA texts, this program's registry key, child runs.
#include "tests/maplib/test_support.h"

#include <windows.h>

const unsigned long kFileNotFound = ERROR_FILE_NOT_FOUND;
const unsigned long kPathNotFound = ERROR_PATH_NOT_FOUND;

const char kProgramSuffix[] = ".exe";

std::string SystemText(unsigned long code) {
    char buffer[256];
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0x0409, buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

namespace {

std::string SettingsKeyOf(const std::string& programName) { return "Software\\Taldrin\\" + programName; }

}  // namespace

std::optional<std::string> StoredMapDirOf(const std::string& programName) {
    char value[1024];
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, (SettingsKeyOf(programName) + "\\Taldrinmap").c_str(), "MapDir",
                     RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(value);
}

void ForgetSettingsOf(const std::string& programName) {
    RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKeyOf(programName).c_str());
}

SettingsIsolation::SettingsIsolation() { ForgetSettingsOf(kTestProgramName); }

SettingsIsolation::~SettingsIsolation() { ForgetSettingsOf(kTestProgramName); }

int RunCopyOfThisProgram(const std::string& copyPath, const std::vector<std::string>& arguments,
                         const char* environmentVariable) {
    char self[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (length == 0 || length == MAX_PATH || !CopyFileA(self, copyPath.c_str(), FALSE)) return -1;
    std::string commandLine = "\"" + copyPath + "\"";
    for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
    SetEnvironmentVariableA(environmentVariable, "1");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessA(copyPath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA(environmentVariable, nullptr);
    if (!started) return -1;
    DWORD exitCode = 0;
    const bool finished = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                          GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return finished ? static_cast<int>(exitCode) : -1;
}
