// A program started by the tests: owns its process handle and never outlives the test.
#pragma once
#include <windows.h>
#include <string>

namespace e2e {

// A path as Windows programs take it: Unix paths (from the build system) go through drive Z:.
std::string WindowsPath(const std::string& path);
// One argument of a command line, quoted so that the C runtime's parser reads it back as it is.
std::string QuotedArgument(const std::string& argument);

class AppProcess {
public:
    // Starts the executable with the given command-line arguments (may be empty).
    explicit AppProcess(const std::string& exePath, const std::string& arguments = "");
    ~AppProcess();  // ends the process when it is still running
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    bool Started() const { return m_hProcess != nullptr; }
    DWORD Id() const { return m_id; }
    HANDLE Handle() const { return m_hProcess; }
    bool IsRunning() const;
    // Waits until the process has ended, at most timeoutMs.
    bool WaitForExit(DWORD timeoutMs) const;
    // Ends the process (by its handle) and waits for it.
    void Terminate();
    // Stops or resumes every thread of the process, as a very slow disk would hold it; false
    // when a thread could not be reached.
    bool Suspend();
    bool Resume();

private:
    bool ForEachThread(DWORD (*action)(HANDLE));

    HANDLE m_hProcess = nullptr;
    DWORD m_id = 0;
};

}  // namespace e2e
