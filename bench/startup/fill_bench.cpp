// Fill benchmark: a map folder of 10,000 maps; the time from starting the program until its
// list holds all rows, and the time of the refresh after Options, for the fill baseline and
// PELLORIN.EXE in turns. Prints medians, ratios (goal: within 1.3 times) and peak memory
// (goal: within 4 MiB of the baseline's).
#include <cstdio>
#include <optional>
#include <vector>

#include "bench/startup/bench_common.h"
#include "tests/e2e/harness/app_process.h"
#include "tests/e2e/harness/file_fixture.h"
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"

namespace {

constexpr char kCaption[] = "Mebrin's TaldrinMap Utility";
constexpr int kMaps = 10000;
constexpr int kRuns = 5;

struct Figures {
    double fillMs = 0;
    double refreshMs = 0;
    bench::PeakMemory memory;
};

// The list's row count, once the program answers.
int RowCount(HWND list) {
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_NORMAL, 120000, &count)) return -1;
    return static_cast<int>(count);
}

// Starts the program and times its first fill; leaves it running with its dialog.
std::optional<double> TimeFill(const e2e::AppProcess& app, double start, HWND& dialog) {
    if (!app.Started()) return std::nullopt;
    const bool filled = e2e::WaitUntil(
        [&] {
            if (!dialog) dialog = e2e::FindTopLevel(app.Id(), "#32770", kCaption);
            return dialog && RowCount(GetDlgItem(dialog, 1000)) == kMaps;
        },
        300000, 1);
    return filled ? std::optional<double>(bench::NowMs() - start) : std::nullopt;
}

std::optional<Figures> RunBaseline(const std::string& exe, const std::string& mapDir) {
    Figures figures;
    const double start = bench::NowMs();
    e2e::AppProcess app(exe, "\"" + mapDir + "\"");
    HWND dialog = nullptr;
    const std::optional<double> fill = TimeFill(app, start, dialog);
    if (!fill) return std::nullopt;
    figures.fillMs = *fill;
    // Its refresh command runs the same fill again; the call returns when it is done.
    const double refreshStart = bench::NowMs();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(dialog, WM_COMMAND, 1003, 0, SMTO_NORMAL, 300000, &ignored);
    if (RowCount(GetDlgItem(dialog, 1000)) != kMaps) return std::nullopt;
    figures.refreshMs = bench::NowMs() - refreshStart;
    figures.memory = bench::PeakMemoryOf(app.Handle());
    bench::CloseDialog(dialog, app.Handle());
    return figures;
}

std::optional<Figures> RunProgram(const std::string& exe) {
    Figures figures;
    const double start = bench::NowMs();
    e2e::AppProcess app(exe);
    HWND dialog = nullptr;
    const std::optional<double> fill = TimeFill(app, start, dialog);
    if (!fill) return std::nullopt;
    figures.fillMs = *fill;
    // Options, then Exit in the settings dialog: the list is refreshed once that dialog is gone.
    // The clock starts then, so that closing the settings dialog (which Wine delays by up to two
    // seconds when no window manager runs) is not counted as the refresh.
    PostMessageA(dialog, WM_COMMAND, 1003, 0);
    HWND settings = e2e::WaitForTopLevel(app.Id(), "#32770", "Set Taldrin Directories", 30000);
    if (!settings) return std::nullopt;
    PostMessageA(settings, WM_COMMAND, IDCANCEL, 0);
    if (!e2e::WaitUntil([&] { return !IsWindow(settings); }, 30000, 1)) return std::nullopt;
    const double refreshStart = bench::NowMs();
    if (RowCount(GetDlgItem(dialog, 1000)) != kMaps) return std::nullopt;
    figures.refreshMs = bench::NowMs() - refreshStart;
    figures.memory = bench::PeakMemoryOf(app.Handle());
    bench::CloseDialog(dialog, app.Handle());
    return figures;
}

bool MakeMapFolder(const std::string& folder) {
    for (int i = 0; i < kMaps; ++i) {
        char base[16];
        std::snprintf(base, sizeof base, "m%06d", i);
        const e2e::MapFiles map = e2e::MakeMap(base, "Map number " + std::to_string(i));
        if (!e2e::WriteMap(folder, map)) return false;
    }
    return true;
}

double MedianOf(const std::vector<Figures>& runs, double Figures::*field) {
    std::vector<double> values;
    for (const Figures& run : runs) values.push_back(run.*field);
    return bench::Median(values);
}

double MedianMemory(const std::vector<Figures>& runs, double bench::PeakMemory::*field) {
    std::vector<double> values;
    for (const Figures& run : runs) values.push_back(run.memory.*field);
    return bench::Median(values);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : PELLORIN_EXE;
    const std::string baseline = bench::OwnFolder() + "\\bench_fill_baseline.exe";
    e2e::TempFolder root("fill-bench");
    const std::string mapDir = root.MakeSubfolder("maps");
    const std::string gameDir = root.MakeSubfolder("game");
    std::printf("Making %d maps in %s ...\n", kMaps, mapDir.c_str());
    std::fflush(stdout);
    if (!MakeMapFolder(mapDir) || !e2e::StoreSettings(mapDir, gameDir)) {
        std::fprintf(stderr, "cannot prepare the map folder or the settings\n");
        return 1;
    }

    std::vector<Figures> baselineRuns, programRuns;
    for (int run = 0; run < kRuns; ++run) {
        const std::optional<Figures> base = RunBaseline(baseline, mapDir);
        const std::optional<Figures> ours = RunProgram(program);
        if (!base || !ours) {
            std::fprintf(stderr, "run %d: a list was not filled\n", run + 1);
            e2e::ClearSettings();
            return 1;
        }
        baselineRuns.push_back(*base);
        programRuns.push_back(*ours);
        std::printf(
            "run %d: baseline fill %.0f ms, refresh %.0f ms; PELLORIN fill %.0f ms, "
            "refresh %.0f ms\n",
            run + 1, base->fillMs, base->refreshMs, ours->fillMs, ours->refreshMs);
        std::fflush(stdout);
    }
    e2e::ClearSettings();

    std::printf("\n%d maps, median of %d runs each:\n", kMaps, kRuns);
    bench::PrintRow("start until all rows are listed", MedianOf(baselineRuns, &Figures::fillMs),
                    MedianOf(programRuns, &Figures::fillMs), 1.3);
    bench::PrintRow("refresh after Options", MedianOf(baselineRuns, &Figures::refreshMs),
                    MedianOf(programRuns, &Figures::refreshMs), 1.3);
    const double baseSet = MedianMemory(baselineRuns, &bench::PeakMemory::workingSetMiB);
    const double oursSet = MedianMemory(programRuns, &bench::PeakMemory::workingSetMiB);
    const double basePage = MedianMemory(baselineRuns, &bench::PeakMemory::pagefileMiB);
    const double oursPage = MedianMemory(programRuns, &bench::PeakMemory::pagefileMiB);
    std::printf(
        "peak working set                   baseline %8.1f MiB  PELLORIN %8.1f MiB  "
        "difference %+.1f MiB (goal within 4)\n",
        baseSet, oursSet, oursSet - baseSet);
    std::printf(
        "peak pagefile usage                baseline %8.1f MiB  PELLORIN %8.1f MiB  "
        "difference %+.1f MiB (goal within 4)\n",
        basePage, oursPage, oursPage - basePage);
    return 0;
}
