// Starting and ending the program under test.
#include "tests/e2e/harness/app_process.h"

#include <tlhelp32.h>

#include <vector>

namespace e2e {

// Starts a program and controls it through the process handle and id that the constructor stores.
// A failed start leaves the handle null, and the other methods then return false or do nothing.
// Suspending and resuming share one walk over a thread snapshot, filtered by the id. The path
// helper turns /a/b into Z:\a\b and leaves a path without a leading slash alone.
std::string WindowsPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string converted = "Z:" + path;
    for (char& c : converted)
        if (c == '/') c = '\\';
    return converted;
}

std::string QuotedArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal to the parser unless a quote follows, so they are held until the
        // next character is known: one backslash and a quote become three backslashes and a quote.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote comes next; undoubled, a trailing backslash would escape it.
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

AppProcess::AppProcess(const std::string& exePath, const std::string& arguments) {
    const std::string exe = WindowsPath(exePath);
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(exe.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return;
    CloseHandle(info.hThread);
    m_hProcess = info.hProcess;
    m_id = info.dwProcessId;
}

AppProcess::~AppProcess() {
    if (!m_hProcess) return;
    if (IsRunning()) Terminate();
    CloseHandle(m_hProcess);
}

bool AppProcess::IsRunning() const {
    return m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT;
}

bool AppProcess::WaitForExit(DWORD timeoutMs) const {
    return m_hProcess && WaitForSingleObject(m_hProcess, timeoutMs) == WAIT_OBJECT_0;
}

void AppProcess::Terminate() {
    if (!m_hProcess) return;
    // TerminateProcess returns before the process is gone, hence the wait, 10 seconds at most.
    if (TerminateProcess(m_hProcess, 1)) WaitForSingleObject(m_hProcess, 10000);
}

// Windows counts suspensions per thread, so two calls need two of Resume.
bool AppProcess::Suspend() {
    return ForEachThread([](HANDLE thread) { return SuspendThread(thread); });
}

bool AppProcess::Resume() {
    return ForEachThread([](HANDLE thread) { return ResumeThread(thread); });
}

bool AppProcess::ForEachThread(DWORD (*action)(HANDLE)) {
    if (!IsRunning()) return false;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    bool all = true;
    int reached = 0;
    // The snapshot holds the threads of the whole system, whatever id is passed.
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != m_id) continue;
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        // Both actions return the previous suspend count, or -1 on failure; the walk goes on to
        // the remaining threads.
        const bool done = thread && action(thread) != static_cast<DWORD>(-1);
        if (thread) CloseHandle(thread);
        all = all && done;
        ++reached;
    }
    CloseHandle(snapshot);
    return all && reached > 0;
}

}  // namespace e2e
