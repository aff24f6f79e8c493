// Running the real pellorin-cli as a separate process, as a script or a player runs it.
#pragma once
#include <memory>
#include <string>
#include <vector>

struct CliRun {
    int exitCode = -1;  // -1: the program could not be run or did not end by itself
    std::string out;    // stdout
    std::string err;    // stderr
};

struct CliOptions {
    bool stderrOnTerminal = false;  // stderr a terminal (stdout stays a pipe unless stdoutToFile)
    bool stdoutToFile = false;      // stdout into a file rather than a pipe
    bool asOrdinaryUser = false;    // natively, as root: as the user nobody, whom file modes bind
    bool stdinOnTerminal = false;   // natively: stdin a terminal on which terminalInput is typed
    std::string terminalInput;
};

// The ways stderr and stdout can go that decide whether progress shows: only on a terminal, and
// then not when stdout is a pipe.
struct ProgressPlace {
    const char* name;
    CliOptions options;
    bool shows;
};
inline std::vector<ProgressPlace> ProgressPlaces() {
    CliOptions toFile, toPipe, errToPipe;
    toFile.stderrOnTerminal = toPipe.stderrOnTerminal = true;
    toFile.stdoutToFile = errToPipe.stdoutToFile = true;
    return {{"stderr a terminal, stdout a file", toFile, true},
            {"stderr a terminal, stdout a pipe", toPipe, false},
            {"stderr a pipe", errToPipe, false}};
}

// The program's path, set by the build.
const std::string& CliPath();
CliRun RunCli(const std::vector<std::string>& arguments, const CliOptions& options = {});

// A started run that the test ends or waits for later.
class CliProcess {
public:
    explicit CliProcess(const std::vector<std::string>& arguments, const CliOptions& options = {});
    ~CliProcess();  // waits for the process
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    bool HasEnded();  // without waiting
    CliRun Wait();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
