// The Windows side of the tests' fixtures: FormatMessageA texts, this program's registry key, child runs.
#include "tests/maplib/test_support.h"

#include <windows.h>

#include <stdexcept>

// Gives the tests the Windows behaviour they rely on: system message texts, a registry key cleared
// before and after a test, awkward files, and child processes run from a copy of the test's own
// executable. A child goes through StartCopy, which returns a process handle, and then WaitFor,
// which closes it. RunCopyOfThisProgram does both in one call, while RunningCopy holds the handle
// in between, with -1 for none.
const unsigned long kFileNotFound = ERROR_FILE_NOT_FOUND;
const unsigned long kPathNotFound = ERROR_PATH_NOT_FOUND;
const unsigned long kAccessDenied = ERROR_ACCESS_DENIED;

const char kProgramSuffix[] = ".exe";

// Asks for the US English text (0x0409) and keeps the line break that system messages end in; a
// failed lookup gives length 0, so an empty string.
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
    // Also nullopt for a value that is not REG_SZ or does not fit the 1024 bytes with its
    // terminator; RegGetValueA terminates what it returns.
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

void MakeReadOnly(const std::string& path) {
    if (!SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)) {
        throw std::runtime_error("cannot make read-only: " + path);
    }
}

void MakeSparseFile(const std::string& path, const std::string& prefix, std::uint64_t size) {
    // The file must exist before OPEN_EXISTING can open it; moving its end to size then keeps the
    // prefix, provided size is not smaller.
    WriteFile(path, prefix);
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool sized = file != INVALID_HANDLE_VALUE && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) &&
                       SetEndOfFile(file);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!sized) throw std::runtime_error("cannot size " + path);
}

void SetEnvironment(const char* name, const std::string& value) {
    SetEnvironmentVariableA(name, value.c_str());
}

namespace {

// Starts a copy of this program; null when it could not be started.
HANDLE StartCopy(const std::string& copyPath, const std::vector<std::string>& arguments,
                 const char* environmentVariable) {
    char self[MAX_PATH];
    // A length of MAX_PATH means the path was cut off, so nothing is copied.
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (length == 0 || length == MAX_PATH || !CopyFileA(self, copyPath.c_str(), FALSE)) return nullptr;
    std::string commandLine = "\"" + copyPath + "\"";
    for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
    // The child inherits this process's environment, so the variable is set just around
    // CreateProcessA and removed even when the start fails; a value it had before is lost.
    SetEnvironmentVariableA(environmentVariable, "1");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessA(copyPath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA(environmentVariable, nullptr);
    if (!started) return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Closes the handle, so a process can be waited for once. Exit codes above INT_MAX come back
// negative: 0xC0000005 as -1073741819.
int WaitFor(HANDLE process) {
    DWORD exitCode = 0;
    const bool finished =
        WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &exitCode);
    CloseHandle(process);
    return finished ? static_cast<int>(exitCode) : -1;
}

}  // namespace

int RunCopyOfThisProgram(const std::string& copyPath, const std::vector<std::string>& arguments,
                         const char* environmentVariable) {
    const HANDLE process = StartCopy(copyPath, arguments, environmentVariable);
    return process ? WaitFor(process) : -1;
}

RunningCopy::RunningCopy(const std::string& copyPath, const std::vector<std::string>& arguments,
                         const char* environmentVariable) {
    if (const HANDLE process = StartCopy(copyPath, arguments, environmentVariable)) {
        m_process = reinterpret_cast<std::intptr_t>(process);
    }
}

RunningCopy::~RunningCopy() { Kill(); }

bool RunningCopy::Started() const { return m_process != -1; }

void RunningCopy::Kill() {
    if (m_process == -1) return;
    // Termination is asynchronous: WaitFor returns once the process is gone, and closes the handle
    // even if the process had already exited by itself.
    TerminateProcess(reinterpret_cast<HANDLE>(m_process), 1);
    WaitFor(reinterpret_cast<HANDLE>(m_process));
    m_process = -1;
}

int RunningCopy::Wait() {
    if (m_process == -1) return -1;
    const int code = WaitFor(reinterpret_cast<HANDLE>(m_process));
    // Forgetting the closed handle makes a later Kill or the destructor do nothing, and a second
    // Wait return -1.
    m_process = -1;
    return code;
}
