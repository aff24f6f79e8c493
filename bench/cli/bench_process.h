// Running a program as a whole process for a benchmark: its time from start to end, its peak
// memory, its stdout read from a pipe as a script reads it; and, natively, which files it opened.
#pragma once
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
    double milliseconds = 0;
    int exitCode = 0;
    std::string out;
};

// Runs the command (its first word a path) to its end; stderr goes to /dev/null. Throws when it
// cannot be started or does not end with one of the expected exit codes.
ProcessRun RunProcess(std::vector<std::string> command, const std::vector<int>& expectedExits = {0});

// The largest resident set of the program's own run, its stdout thrown away: natively VmHWM read
// as it exits, so that nothing of this process is counted, as a resource usage after a fork would;
// on Windows the peak working set, which Wine no longer tells once the process has ended (0).
double PeakMiB(const std::vector<std::string>& command);
// The figure for a table, "-" when it is not known.
inline std::string MiBText(double mib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mib);
    return mib > 0 ? text : "-";
}

// What the command opened, as strace saw it: each path opened with success, and how often.
struct OpenedFiles {
    std::map<std::string, int> files;    // opened without O_DIRECTORY
    std::map<std::string, int> folders;  // opened with O_DIRECTORY: a folder listed
    // The most times one file in one of the folders was opened.
    int MostOpensUnder(const std::vector<std::string>& dirs) const {
        int most = 0;
        for (const auto& file : files) {
            for (const std::string& dir : dirs) {
                if (file.first.compare(0, dir.size() + 1, dir + "/") == 0) most = std::max(most, file.second);
            }
        }
        return most;
    }
};
// Nothing where strace is not at hand (on Windows).
std::optional<OpenedFiles> TraceOpens(const std::vector<std::string>& command,
                                      const std::vector<int>& expectedExits = {0});

}  // namespace bench
