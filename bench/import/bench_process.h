// Running a benchmark's commands as whole processes: their time from start to end, their peak
// memory, and how many times they asked the system to flush data to disk.
#pragma once
#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
    double seconds = 0;
    double peakMiB = 0;  // the largest resident set the process reached
};

// Runs the command (a program found on PATH, and its arguments) with stdout and stderr thrown
// away; throws when it cannot start or does not exit with 0.
ProcessRun RunProcess(const std::vector<std::string>& command);
// Runs the commands one after the other, timed together; the peak is the largest of them.
ProcessRun RunProcesses(const std::vector<std::vector<std::string>>& commands);

// The number of fsync, fdatasync, syncfs, sync_file_range and sync calls the command makes, its
// children included, counted by strace.
long CountFlushCalls(const std::vector<std::string>& command);

}  // namespace bench
