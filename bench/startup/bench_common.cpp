// Shared pieces of the start-up benchmarks.
#include "bench/startup/bench_common.h"

#include <psapi.h>

#include <cstdio>

namespace bench {

double NowMs() {
    // The frequency is fixed while the system runs, so the first call asks for it and later calls
    // reuse it.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // With 10,000,000 ticks a second, a count of 25,000,000 gives 2500.0 ms.
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

PeakMemory PeakMemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    // A failed query gives 0 for both peaks.
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return {};
    return {counters.PeakWorkingSetSize / 1048576.0, counters.PeakPagefileUsage / 1048576.0};
}

void CloseDialog(HWND dialog, HANDLE process) {
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    // A process still running after ten seconds is ended by force, with exit code 1.
    if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
}

std::string OwnFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    // The last separator is dropped too, so callers add their own: "C:\b\x.exe" gives "C:\b".
    return folder.substr(0, folder.find_last_of("\\/"));
}

void PrintRow(const char* what, double baselineMs, double programMs, double goal) {
    // A baseline of 0 gives ratio 0 instead of a division by zero; 100 ms against 120 ms prints
    // 1.20.
    const double ratio = baselineMs > 0 ? programMs / baselineMs : 0;
    std::printf("%-34s baseline %8.1f ms   PELLORIN %8.1f ms   ratio %5.2f (goal %.1f)\n", what, baselineMs,
                programMs, ratio, goal);
}

}  // namespace bench
