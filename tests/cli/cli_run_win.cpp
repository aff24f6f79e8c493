// Running pellorin-cli.exe on Windows (under Wine in the tests): CreateProcess with its stdout and
// stderr in pipes, each read by a thread of its own while it runs.
#include "tests/cli/cli_run.h"

#include <windows.h>

#include <thread>

#include "tests/e2e/harness/app_process.h"

// Starts the program with CreateProcess and gathers its output on two threads, one for each pipe,
// so that neither stream can fill up and block the child while the other is read. Start leaves
// process zeroed if it fails, and Wait and HasEnded take a null hProcess as a run that did not
// begin. Wait joins the readers first, then collects the exit code; the destructor calls it too,
// and a second call returns the stored result.
const std::string& CliPath() {
    static const std::string path = PELLORIN_CLI;
    return path;
}

namespace {

// Closes its handle when it goes out of scope. Out lends the place where a Windows call puts a new
// handle, and does not close one already there.
class Handle {
public:
    Handle() = default;
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE* Out() { return &m_handle; }
    HANDLE Get() const { return m_handle; }
    void Close() {
        if (m_handle) CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

// Ends when ReadFile fails, which for a pipe happens once the last write end is closed.
void ReadAll(HANDLE pipe, std::string* text) {
    char buffer[65536];
    DWORD count = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) text->append(buffer, count);
}

}  // namespace

struct CliProcess::Impl {
    PROCESS_INFORMATION process = {};
    Handle outRead, errRead;
    std::thread outReader, errReader;
    CliRun run;
    bool waited = false;

    void Start(const std::vector<std::string>& arguments) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        // These close when Start returns. The parent's copies of the write ends must go, or the
        // readers would not see the child's end.
        Handle outWrite, errWrite, input;
        // Both ends are made inheritable at first; the later calls take the read ends back, so the
        // child gets just the ends it writes to.
        if (!CreatePipe(outRead.Out(), outWrite.Out(), &inherit, 0) ||
            !CreatePipe(errRead.Out(), errWrite.Out(), &inherit, 0) ||
            !SetHandleInformation(outRead.Get(), HANDLE_FLAG_INHERIT, 0) ||
            !SetHandleInformation(errRead.Get(), HANDLE_FLAG_INHERIT, 0)) {
            return;
        }
        *input.Out() = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   OPEN_EXISTING, 0, nullptr);
        std::string commandLine = e2e::QuotedArgument(CliPath());
        for (const std::string& argument : arguments) commandLine += " " + e2e::QuotedArgument(argument);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.Get();
        startup.hStdOutput = outWrite.Get();
        startup.hStdError = errWrite.Get();
        if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                            nullptr, &startup, &process)) {
            process = {};
            return;
        }
        outReader = std::thread(ReadAll, outRead.Get(), &run.out);
        errReader = std::thread(ReadAll, errRead.Get(), &run.err);
    }

    CliRun Wait() {
        if (waited) return run;
        waited = true;
        if (!process.hProcess) return run;
        // The threads append to run, so it may be read only after both joins.
        outReader.join();
        errReader.join();
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) run.exitCode = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return run;
    }
};

CliProcess::CliProcess(const std::vector<std::string>& arguments, const CliOptions&)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->Start(arguments);
}

CliProcess::~CliProcess() { m_impl->Wait(); }

bool CliProcess::HasEnded() {
    return !m_impl->process.hProcess || WaitForSingleObject(m_impl->process.hProcess, 0) == WAIT_OBJECT_0;
}

CliRun CliProcess::Wait() { return m_impl->Wait(); }

CliRun RunCli(const std::vector<std::string>& arguments, const CliOptions& options) {
    return CliProcess(arguments, options).Wait();
}
