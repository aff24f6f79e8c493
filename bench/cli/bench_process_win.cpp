// Processes of a benchmark on Windows (under Wine): CreateProcess with stdout in a pipe.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "bench/cli/bench_process.h"
#include "tests/e2e/harness/app_process.h"

namespace bench {

namespace {

// Run starts a command with its stdout in a pipe, reads that to the end, waits, and gathers time,
// exit code and memory peak into this one result. RunProcess and PeakMiB each return one part of
// it, so both go through the same steps and checks. Opens are not traced here.
struct Finished {
    ProcessRun run;
    double peakMiB = 0;
};

Finished Run(const std::vector<std::string>& command, const std::vector<int>& expectedExits) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) throw std::runtime_error("no pipe");
    // The pipe was made with both ends inheritable; the child should receive only the write end.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    const HANDLE null = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, OPEN_EXISTING, 0, nullptr);
    std::string line;
    // CreateProcess takes a single command line, so the arguments are quoted and joined with
    // spaces.
    for (const std::string& part : command) line += (line.empty() ? "" : " ") + e2e::QuotedArgument(part);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null;
    startup.hStdOutput = outWrite;
    startup.hStdError = null;
    PROCESS_INFORMATION process = {};
    Finished finished;
    const auto start = std::chrono::steady_clock::now();
    // With no application name given, the program is taken from the first word of line. Handle
    // inheritance must be on for the three standard handles to reach the child.
    const BOOL started =
        CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // While this process held a write end, ReadFile would keep waiting after the child had ended.
    CloseHandle(outWrite);
    CloseHandle(null);
    if (!started) {
        CloseHandle(outRead);
        throw std::runtime_error("cannot start " + command.front());
    }
    char buffer[1 << 16];
    DWORD count = 0;
    // The loop ends when ReadFile fails on the broken pipe. Draining before the wait keeps a child
    // with much output from blocking on a full pipe.
    while (ReadFile(outRead, buffer, sizeof buffer, &count, nullptr) && count > 0)
        finished.run.out.append(buffer, count);
    CloseHandle(outRead);
    WaitForSingleObject(process.hProcess, INFINITE);
    finished.run.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    finished.run.exitCode = static_cast<int>(code);
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    // The open process handle lets the counters be asked for after the end; if the call fails, the
    // peak stays 0.
    if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters))
        finished.peakMiB = counters.PeakWorkingSetSize / (1024.0 * 1024.0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Checked after the handles are closed, so the exception leaves none of them open.
    if (std::find(expectedExits.begin(), expectedExits.end(), finished.run.exitCode) == expectedExits.end())
        throw std::runtime_error("exit code " + std::to_string(finished.run.exitCode) + " of " + line);
    return finished;
}

}  // namespace

ProcessRun RunProcess(std::vector<std::string> command, const std::vector<int>& expectedExits) {
    return Run(command, expectedExits).run;
}

double PeakMiB(const std::vector<std::string>& command) { return Run(command, {0}).peakMiB; }

// An empty optional says "not known", unlike an OpenedFiles with no entries, which would mean that
// nothing was opened.
std::optional<OpenedFiles> TraceOpens(const std::vector<std::string>&, const std::vector<int>&) {
    return std::nullopt;
}

}  // namespace bench
