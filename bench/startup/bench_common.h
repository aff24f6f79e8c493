// Shared pieces of the start-up benchmarks: a clock, medians, the programs' peak memory.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "bench/median.h"

namespace bench {

// Milliseconds since an arbitrary start, with the performance counter's resolution.
double NowMs();

struct PeakMemory {
    double workingSetMiB = 0;
    double pagefileMiB = 0;
};
PeakMemory PeakMemoryOf(HANDLE process);

// Closes the program's dialog as the close box would, and waits for the process to end.
void CloseDialog(HWND dialog, HANDLE process);

// The folder beside this benchmark's executable, where its companion programs are.
std::string OwnFolder();

void PrintRow(const char* what, double baselineMs, double programMs, double goal);

}  // namespace bench
