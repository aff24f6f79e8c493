// Fixtures of the map library's tests: temporary folders and files, settings kept apart from the
// user's own, the system's own error texts, and running a renamed copy of this test program.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const;

private:
    std::string m_path;
};

void WriteFile(const std::string& path, const std::string& contents);
std::optional<std::string> ReadFile(const std::string& path);  // nothing when missing
void MakeFolder(const std::string& path);
void EmptyFolder(const std::string& path);
// The names in a folder, lower-cased and sorted, to compare without regard to case or order.
std::vector<std::string> FolderNames(const std::string& dir);
// The names in a folder in the order in which the file system lists them.
std::vector<std::string> FolderNamesInSystemOrder(const std::string& dir);

// The system's own text for an error code, asked of the system here and not through the library.
std::string SystemText(unsigned long code);

// Error codes the installer tests expect.
extern const unsigned long kFileNotFound;
extern const unsigned long kPathNotFound;
extern const unsigned long kAccessDenied;

// Gives the file the read-only attribute (outside Windows: takes away every write permission).
void MakeReadOnly(const std::string& path);
// A file of the given size that holds prefix and then zeros, made by setting its end, so that the
// file system stores no data for the rest.
void MakeSparseFile(const std::string& path, const std::string& prefix, std::uint64_t size);
// Sets a variable of this process's environment, which the programs it starts inherit.
void SetEnvironment(const char* name, const std::string& value);

// Keeps the settings of a test apart from the user's and from other tests: a fresh store for each
// test (a temporary configuration folder, or an emptied registry key of this program).
class SettingsIsolation {
public:
    SettingsIsolation();
    ~SettingsIsolation();
    SettingsIsolation(const SettingsIsolation&) = delete;
    SettingsIsolation& operator=(const SettingsIsolation&) = delete;

private:
#ifndef _WIN32
    TempDir m_configHome;
    std::optional<std::string> m_savedConfigHome;
#endif
};

// The base name under which the tests' settings are kept (this program's file name), and the
// extension of programs.
extern const char kTestProgramName[];
extern const char kProgramSuffix[];

// The MapDir stored for another program name, read directly from the store; and removing it.
std::optional<std::string> StoredMapDirOf(const std::string& programName);
void ForgetSettingsOf(const std::string& programName);

// Copies this test program to copyPath and runs the copy with the arguments and with the
// environment variable set to "1"; returns the copy's exit code, or -1 when it could not be run.
int RunCopyOfThisProgram(const std::string& copyPath, const std::vector<std::string>& arguments,
                         const char* environmentVariable);

// A copy of this test program started as RunCopyOfThisProgram does, without waiting for it.
class RunningCopy {
public:
    RunningCopy(const std::string& copyPath, const std::vector<std::string>& arguments,
                const char* environmentVariable);
    ~RunningCopy();  // ends the copy if it still runs
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    bool Started() const;
    // Ends the copy at once, as a crash or the task manager would, and waits until it is gone.
    void Kill();
    // Its exit code once it ended by itself; -1 when it could not be waited for.
    int Wait();

private:
    std::intptr_t m_process = -1;  // process id or HANDLE; -1 when none
};

#ifndef _WIN32
// What may stand where the settings file belongs and is none: a FIFO, a link to a device, or a
// regular file larger than any settings file.
struct OddSettingsFile {
    enum Kind { Fifo, DeviceLink, TooLarge } kind;
    const char* name;
};
extern const OddSettingsFile kOddSettingsFiles[3];
// Puts it at path (which must be free); the link leads to device.
void MakeOddSettingsFile(const std::string& path, OddSettingsFile::Kind kind, const char* device);
// Whether it is still there as it was made.
bool OddSettingsFileKept(const std::string& path, OddSettingsFile::Kind kind);
#endif
