// Processes of a benchmark natively: posix_spawn, ptrace for the peak memory, strace for the opens.
#include "bench/cli/bench_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

// RunProcess spawns a command, drains its stdout through a pipe, then reaps it and checks its exit
// code. PeakMiB instead forks a child that asks to be traced, and reads its memory peak while the
// kernel holds it at the point of exit. TraceOpens builds on RunProcess: it puts strace before the
// command, lets it log to a temporary file and counts the paths found there.
extern char** environ;

namespace bench {

ProcessRun RunProcess(std::vector<std::string> command, const std::vector<int>& expectedExits) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The strings are taken by value because argv needs writable pointers; command must not change
    // while argv is in use.
    for (std::string& part : command) argv.push_back(&part[0]);
    argv.push_back(nullptr);
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading, or read would never report the end of
    // the output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + command.front());
    }
    char buffer[1 << 16];
    ssize_t count;
    // Reading comes before waiting: a child with more output than the pipe holds would block on
    // its write, and waitpid would never return.
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        run.out.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // The time covers the start, the reading of all output and the reaping.
    run.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A child killed by a signal counts as -1, which is not among the default expected codes.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::find(expectedExits.begin(), expectedExits.end(), run.exitCode) == expectedExits.end()) {
        std::string line;
        for (const std::string& part : command) line += " " + part;
        throw std::runtime_error("exit code " + std::to_string(run.exitCode) + " of" + line);
    }
    return run;
}

double PeakMiB(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        // Stopping here gives the parent time to set its trace options before the program starts.
        raise(SIGSTOP);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves the stdio buffers copied from the parent
        // unflushed, and 127 makes the parent throw.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);  // stopped before its exec
    // With this option the child stops once more on its way out, while its memory figures can
    // still be read from /proc.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    double peak = 0;
    while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        int signal = WSTOPSIG(status);
        // The event number sits above the usual 16 status bits, which tells this stop from the
        // plain SIGTRAP after exec.
        if (signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXIT) {
            std::ifstream proc("/proc/" + std::to_string(child) + "/status");
            std::string line;
            while (std::getline(proc, line)) {
                // A line with 2048 kB gives 2.0 MiB.
                if (line.compare(0, 6, "VmHWM:") == 0) peak = std::stod(line.substr(6)) / 1024.0;  // kB
            }
            signal = 0;
        } else if (signal == SIGTRAP) {
            signal = 0;  // the stop after its exec
        }
        // Signals meant for the program are passed on; trace stops are resumed with 0, since a
        // delivered SIGTRAP would kill it.
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(command.front() + " failed");
    return peak;
}

std::optional<OpenedFiles> TraceOpens(const std::vector<std::string>& command,
                                      const std::vector<int>& expectedExits) {
    char logName[] = "/tmp/bench-trace-XXXXXX";
    const int log = mkstemp(logName);
    if (log < 0) throw std::runtime_error("no trace file");
    close(log);
    // With -f, child processes are followed too. strace ends with the exit code of the command, so
    // expectedExits applies unchanged.
    std::vector<std::string> traced = {"/usr/bin/strace",   "-f", "-qq",  "-e",
                                       "trace=open,openat", "-o", logName};
    traced.insert(traced.end(), command.begin(), command.end());
    try {
        RunProcess(traced, expectedExits);
    } catch (...) {
        // The log is removed on failure too, before the error goes on to the caller.
        std::remove(logName);
        throw;
    }
    OpenedFiles opened;
    std::ifstream in(logName);
    std::string line;
    // A line reads: PID openat(AT_FDCWD, "PATH", FLAGS) = FD
    while (std::getline(in, line)) {
        const std::size_t open = line.find('"'), close = line.find("\", ");
        const std::size_t result = line.rfind(" = ");
        // Failed opens, such as "= -1 ENOENT", and lines lacking a quoted path or a result are not
        // counted.
        if (open == std::string::npos || close == std::string::npos || result == std::string::npos ||
            line.compare(result + 3, 1, "-") == 0) {
            continue;
        }
        const std::string path = line.substr(open + 1, close - open - 1);
        // The search starts after the path, so a file name containing O_DIRECTORY is not taken for
        // the flag.
        auto& counts = line.find("O_DIRECTORY", close) != std::string::npos ? opened.folders : opened.files;
        ++counts[path];
    }
    std::remove(logName);
    return opened;
}

}  // namespace bench
