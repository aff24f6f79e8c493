// Start-up benchmark: the time from starting PELLORIN.EXE (first start, nothing stored) until
// its main window has painted, beside an empty dialog of the same template size started the
// same way, in turns. Prints the medians and their ratio (goal: within 1.2 times).
#include <cstdio>
#include <optional>
#include <vector>

#include "bench/startup/bench_common.h"
#include "tests/e2e/harness/app_process.h"
#include "tests/e2e/harness/bmp_file.h"
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"

namespace {

constexpr char kCaption[] = "Mebrin's TaldrinMap Utility";
constexpr int kRuns = 9;

struct Probe {
    POINT client;    // a point of the client area
    COLORREF color;  // what it shows once painted
};

bool Shows(HWND dialog, const std::vector<Probe>& probes) {
    HDC screen = GetDC(nullptr);
    bool painted = screen != nullptr;
    for (const Probe& probe : probes) {
        if (!painted) break;
        POINT at = probe.client;
        ClientToScreen(dialog, &at);
        painted = GetPixel(screen, at.x, at.y) == probe.color;
    }
    if (screen) ReleaseDC(nullptr, screen);
    return painted;
}

// Starts the program and returns the milliseconds until its dialog shows the probes.
std::optional<double> TimeToPaint(const std::string& exe, const std::vector<Probe>& probes) {
    const double start = bench::NowMs();
    e2e::AppProcess app(exe);
    if (!app.Started()) return std::nullopt;
    HWND dialog = nullptr;
    const bool painted = e2e::WaitUntil(
        [&] {
            if (!dialog) dialog = e2e::FindTopLevel(app.Id(), "#32770", kCaption);
            return dialog && Shows(dialog, probes);
        },
        30000, 1);
    const double elapsed = bench::NowMs() - start;
    if (dialog) bench::CloseDialog(dialog, app.Handle());
    return painted ? std::optional<double>(elapsed) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : PELLORIN_EXE;
    const std::string baseline = bench::OwnFolder() + "\\bench_empty_dialog.exe";
    const std::optional<Image> main = e2e::LoadBmpFile(e2e::WindowsPath(PELLORIN_RES_DIR "/MAIN.bmp"));
    if (!main) {
        std::fprintf(stderr, "cannot read MAIN.bmp\n");
        return 1;
    }
    // Background pixels of PELLORIN's dialog away from every control, and the same points of
    // the empty dialog in the dialog colour.
    const POINT points[] = {{3, 3}, {150, 8}, {8, 250}, {300, 370}};
    std::vector<Probe> programProbes, baselineProbes;
    for (const POINT& point : points) {
        programProbes.push_back({point, main->At(point.x, point.y)});
        baselineProbes.push_back({point, GetSysColor(COLOR_3DFACE)});
    }

    std::vector<double> programTimes, baselineTimes;
    for (int run = 0; run < kRuns; ++run) {
        e2e::ClearSettings();
        const std::optional<double> base = TimeToPaint(baseline, baselineProbes);
        const std::optional<double> ours = TimeToPaint(program, programProbes);
        if (!base || !ours) {
            std::fprintf(stderr, "run %d: a window did not paint\n", run + 1);
            return 1;
        }
        baselineTimes.push_back(*base);
        programTimes.push_back(*ours);
    }
    e2e::ClearSettings();
    std::printf("Start-up until the main window has painted, median of %d runs each:\n", kRuns);
    bench::PrintRow("start-up", bench::Median(baselineTimes), bench::Median(programTimes), 1.2);
    return 0;
}
