// Whole processes for the import benchmark: posix_spawnp, wait4 for the peak memory, strace -c
// for the flush calls.
#include "bench/import/bench_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Starts commands as child processes and turns what they did into numbers. Run is the common path:
// it throws unless the child exits with 0, so a figure is read only after a successful run. Time
// is taken in this process around the children, while peak memory and flush counts come back as
// text in a temporary file.
extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Starts the command with stdout and stderr on /dev/null and waits for it.
void Run(const std::vector<std::string>& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The array borrows the strings' own buffers, so command must stay unchanged until the spawn
    // returns.
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + command.front());
    int status = 0;
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal is
    // caught by WIFEXITED first.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string words;
        // Four words keep the message short when a command names thousands of files.
        for (std::size_t i = 0; i < command.size() && i < 4; ++i) words += command[i] + " ";
        throw std::runtime_error(words + "failed");
    }
}

// A file of its own for each run's figure.
class TemporaryFile {
public:
    TemporaryFile() {
        // mkstemp creates the file and overwrites the X's in m_path, so the name is reserved
        // before a child writes to it.
        const int fd = mkstemp(m_path);
        if (fd < 0) throw std::runtime_error("no temporary file");
        close(fd);
    }
    ~TemporaryFile() { std::remove(m_path); }
    // A copy would remove the same file a second time.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const char* Path() const { return m_path; }

private:
    char m_path[40] = "/tmp/bench-import-XXXXXX";
};

// Runs the command through peak_of and returns its peak in MiB.
double RunToEnd(const std::vector<std::string>& command) {
    const TemporaryFile figure;
    std::vector<std::string> measured = {BENCH_PEAK_OF, figure.Path()};
    measured.insert(measured.end(), command.begin(), command.end());
    Run(measured);
    std::ifstream in(figure.Path());
    long kilobytes = 0;
    // An empty file or one without a leading number fails here instead of counting as a peak of 0.
    if (!(in >> kilobytes)) throw std::runtime_error("no peak memory of " + command.front());
    return static_cast<double>(kilobytes) / 1024;
}

}  // namespace

ProcessRun RunProcess(const std::vector<std::string>& command) { return RunProcesses({command}); }

ProcessRun RunProcesses(const std::vector<std::vector<std::string>>& commands) {
    ProcessRun run;
    const Clock::time_point start = Clock::now();
    // The commands never overlap, so peaks of 12 and 30 MiB give 30, not 42. The time includes
    // starting the measuring helper for each command.
    for (const auto& command : commands) run.peakMiB = std::max(run.peakMiB, RunToEnd(command));
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

long CountFlushCalls(const std::vector<std::string>& command) {
    const TemporaryFile summary;
    std::vector<std::string> traced = {"strace",
                                       "-f",
                                       "-c",
                                       "-o",
                                       summary.Path(),
                                       "-e",
                                       "trace=fsync,fdatasync,syncfs,sync_file_range,sync"};
    traced.insert(traced.end(), command.begin(), command.end());
    Run(traced);
    // Rows: % time, seconds, usecs/call, calls, [errors,] syscall.
    long calls = 0;
    std::ifstream in(summary.Path());
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        // The errors column may be blank, so a row has five or six words, but the calls are at
        // index 3 either way: "100.00 0.000120 40 3 fsync" adds 3.
        if (words.size() < 5 || words.back() == "total" || words.back() == "syscall") continue;
        // Drops the dashed rules, which have enough words to pass the test above.
        if (words[0].find_first_not_of("0123456789.") != std::string::npos) continue;
        calls += std::stol(words[3]);
    }
    return calls;
}

}  // namespace bench
