// Install benchmark: MapInstaller::Install of a map with a 400 MiB .bin over a slot that holds a
// small map, timed around the call (the dialog adds only its message box), beside the least work
// that puts the same two files in the slot durably: CopyFileA, then FlushFileBuffers on each.
// The two take turns, each starting from the small map in the slot. Prints the medians and their
// ratio (goal: within 1.3 times), and the cost of the start-up check when nothing is left over.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "afx/app.h"
#include "bench/startup/bench_common.h"
#include "maplib/slot/map_installer.h"
#include "tests/e2e/harness/file_fixture.h"
#include "tests/e2e/harness/large_file.h"

namespace {

constexpr int kRuns = 5;
constexpr int kCheckCalls = 200;
constexpr std::uint64_t kLargeBinSize = 400ull << 20;

const e2e::MapFiles kSmall = e2e::MakeMap("SMALL01", "Little Field");
const e2e::MapFiles kLarge = e2e::MakeMap("HUGEMAP", "Big Country");

bool FlushFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != FALSE;
    CloseHandle(file);
    return flushed;
}

class Bench {
public:
    Bench() : m_root("install-bench") {
        m_mapDir = m_root.MakeSubfolder("maps");
        m_gameDir = m_root.MakeSubfolder("game");
    }

    bool Prepare() {
        return e2e::WriteMap(m_mapDir, kSmall) &&
               e2e::WriteFileBytes(MapPath(kLarge, ".ini"), kLarge.iniBytes) &&
               e2e::WritePatternFile(MapPath(kLarge, ".bin"), kLargeBinSize, 0x5A);
    }

    // The small map in the slot, installed as the program does it.
    bool PutSmallMap() {
        const InstallOutcome outcome =
            MapInstaller::Install({kSmall.Entry(), kSmall.base}, "", false, m_mapDir, m_gameDir, m_store);
        return outcome.kind == InstallOutcome::Installed;
    }

    bool Baseline() {
        for (const char* extension : {".ini", ".bin"}) {
            const std::string slot = m_gameDir + "\\SCM01EA" + extension;
            if (!CopyFileA(MapPath(kLarge, extension).c_str(), slot.c_str(), FALSE) || !FlushFile(slot))
                return false;
        }
        return true;
    }

    bool Program() {
        const InstallOutcome outcome =
            MapInstaller::Install({kLarge.Entry(), kLarge.base}, "", false, m_mapDir, m_gameDir, m_store);
        return outcome.kind == InstallOutcome::Installed;
    }

    bool CheckAtStart() {
        return MapInstaller::Repair(m_gameDir, m_store) == MapInstaller::RepairResult::NothingToDo;
    }

private:
    std::string MapPath(const e2e::MapFiles& map, const char* extension) const {
        return m_mapDir + "\\" + map.base + extension;
    }

    e2e::TempFolder m_root;
    std::string m_mapDir, m_gameDir;
    SettingsStore m_store;
};

// Milliseconds that work takes, after the small map was put in the slot; negative on failure.
template <class Work>
double Timed(Bench& bench, Work work) {
    if (!bench.PutSmallMap()) return -1;
    const double start = bench::NowMs();
    const bool done = work();
    const double elapsed = bench::NowMs() - start;
    return done ? elapsed : -1;
}

// Removes what this program stored under its own key.
void ClearOwnSettings(const CWinApp& app) {
    const std::string key = std::string("Software\\Taldrin\\") + app.m_pszAppName;
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

int Run() {
    Bench bench;
    if (!bench.Prepare()) {
        std::fprintf(stderr, "cannot write the maps\n");
        return 1;
    }
    std::vector<double> baselineTimes, programTimes;
    for (int run = 0; run < kRuns; ++run) {
        // Turns alternate, so that neither side always finds the other's pages in the cache.
        for (int turn = 0; turn < 2; ++turn) {
            const bool baselineTurn = (run + turn) % 2 == 0;
            const double ms = baselineTurn ? Timed(bench, [&] { return bench.Baseline(); })
                                           : Timed(bench, [&] { return bench.Program(); });
            if (ms < 0) {
                std::fprintf(stderr, "run %d: the %s failed\n", run + 1,
                             baselineTurn ? "baseline" : "install");
                return 1;
            }
            (baselineTurn ? baselineTimes : programTimes).push_back(ms);
        }
    }
    std::printf("Install of a map with a 400 MiB .bin over a small map, median of %d runs each:\n", kRuns);
    bench::PrintRow("install (CopyFile + flush)", bench::Median(baselineTimes), bench::Median(programTimes),
                    1.3);

    std::vector<double> checkTimes;
    for (int call = 0; call < kCheckCalls; ++call) {
        const double start = bench::NowMs();
        if (!bench.CheckAtStart()) {
            std::fprintf(stderr, "the start-up check found something to do\n");
            return 1;
        }
        checkTimes.push_back(bench::NowMs() - start);
    }
    std::printf("start-up check, nothing left over: median %.3f ms of %d calls\n", bench::Median(checkTimes),
                kCheckCalls);
    return 0;
}

}  // namespace

int main() {
    // An application object named after this program: the settings go to its own registry key.
    CWinApp app;
    if (!AfxWinInit(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_HIDE)) return 2;
    app.SetRegistryKey("Taldrin");
    const int status = Run();
    ClearOwnSettings(app);
    return status;
}
