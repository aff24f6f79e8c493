// bench_cli_status: `pellorin-cli status` as whole processes, in map folders of several sizes:
//   recorded: the slot holds the map installed last, beside `cmp` of its two files against the
//             slot's (two processes, timed together; on Windows the least code comparing two
//             files, bench_cli_cmp_baseline), for a small map and one with a 32 MiB .bin;
//   unknown:  the slot holds files of no map, and every map has the slot's sizes (4 KiB .bin), beside the
//             least code that lists, takes sizes and reads each pair of those sizes
//             (bench_cli_status_baseline);
//   found:    the slot holds the last map of the folder, installed by hand (Current Map names
//             another), beside the same baseline, which finds it too.
// strace tells how often the most opened file of the two folders was opened, and whether the map folder was listed.
// Usage: bench_cli_status [runs (15)] [maps ... (1000 10000)]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/cli/bench_folders.h"
#include "bench/cli/bench_process.h"
#include "bench/median.h"

namespace {

const std::size_t kSmallBin = 64 * 1024;
const std::size_t kCandidateBin = 4 * 1024;  // every map of the folder of equal sizes
const std::size_t kLargeBin = 32 * 1024 * 1024;

struct Figures {
    double ours, baseline, peakMiB;
    int mostOpens, listings;  // -1: not known (no strace)
};

// Medians of alternating runs of status and of the baseline, and what one status opened.
Figures Compare(const bench::BenchFolders& folders, const std::string& expected,
                const std::function<double()>& baseline, int runs) {
    const std::vector<std::string> status = bench::BenchFolders::Cli({"status"});
    const bench::ProcessRun first = bench::RunProcess(status);
    if (first.out.find(expected) == std::string::npos)
        throw std::runtime_error("status does not tell " + expected + ":\n" + first.out);
    baseline();
    std::vector<double> ours, theirs;
    Figures figures{0, 0, 0, -1, -1};
    for (int i = 0; i < runs; ++i) {
        const bench::ProcessRun run = bench::RunProcess(status);
        ours.push_back(run.milliseconds);
        theirs.push_back(baseline());
    }
    figures.peakMiB = bench::PeakMiB(status);
    if (const auto opened = bench::TraceOpens(status)) {
        figures.mostOpens = opened->MostOpensUnder({folders.MapDir(), folders.GameDir()});
        const auto listed = opened->folders.find(folders.MapDir());
        figures.listings = listed == opened->folders.end() ? 0 : listed->second;
    }
    figures.ours = bench::Median(ours);
    figures.baseline = bench::Median(theirs);
    return figures;
}

std::string Count(int count) { return count < 0 ? "-" : std::to_string(count); }

void Print(int maps, const char* name, const Figures& f) {
    std::printf("%8d  %-22s %10.2f %10.2f %6.2f  %8s  %10s  %s\n", maps, name, f.ours, f.baseline,
                f.ours / f.baseline, bench::MiBText(f.peakMiB).c_str(), Count(f.mostOpens).c_str(),
                Count(f.listings).c_str());
    std::fflush(stdout);
}

void Recorded(int maps, std::size_t binSize, const char* name, int runs) {
    const bench::BenchFolders folders("cli-status");
    folders.WriteMap(0, binSize);
    for (int i = 1; i < maps; ++i) folders.WriteMap(i);
    folders.WriteSettings();
    const std::string map = bench::BenchFolders::MapName(0);
    bench::RunProcess(bench::BenchFolders::Cli({"install", map}));
    const auto cmp = [&] {
        return bench::RunProcess({BENCH_CMP, folders.MapFile(map + ".ini"), folders.SlotFile(".ini")})
                   .milliseconds +
               bench::RunProcess({BENCH_CMP, folders.MapFile(map + ".bin"), folders.SlotFile(".bin")})
                   .milliseconds;
    };
    Print(maps, name, Compare(folders, "(file " + map + ")", cmp, runs));
}

// Every map of the slot's sizes; the slot holds the last map when foundLast, else bytes of none.
void Candidates(int maps, bool foundLast, const char* name, int runs) {
    const bench::BenchFolders folders("cli-status");
    for (int i = 0; i < maps; ++i) folders.WriteMap(i, kCandidateBin);
    folders.WriteSettings();
    bench::RunProcess(bench::BenchFolders::Cli({"install", bench::BenchFolders::MapName(0)}));
    const int slotMap = foundLast ? maps - 1 : maps;  // map number `maps` is nowhere in the folder
    std::filesystem::remove(folders.SlotFile(".ini"));
    std::filesystem::remove(folders.SlotFile(".bin"));
    folders.WriteMap(slotMap, kCandidateBin);
    const std::string slotName = bench::BenchFolders::MapName(slotMap);
    std::filesystem::rename(folders.MapFile(slotName + ".ini"), folders.SlotFile(".ini"));
    std::filesystem::rename(folders.MapFile(slotName + ".bin"), folders.SlotFile(".bin"));
    if (foundLast) folders.WriteMap(slotMap, kCandidateBin);
    const auto baseline = [&] {
        return bench::RunProcess({BENCH_STATUS_BASELINE, folders.MapDir(), folders.SlotFile(".ini"),
                                  folders.SlotFile(".bin")})
            .milliseconds;
    };
    Print(maps, name,
          Compare(folders, foundLast ? "(file " + slotName + ")" : "unknown files", baseline, runs));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 10000};
    try {
        std::printf("pellorin-cli status, whole processes, medians of %d runs\n", runs);
        std::printf("%8s  %-22s %10s %10s %6s  %8s  %10s  %s\n", "maps", "slot holds", "status ms", "base ms",
                    "ratio", "peak MiB", "most opens", "map folder listed");
        for (const int maps : sizes) {
            Recorded(maps, kSmallBin, "recorded, 64 KiB .bin", runs);
            Recorded(maps, kLargeBin, "recorded, 32 MiB .bin", runs);
            Candidates(maps, false, "unknown, equal sizes", runs);
            Candidates(maps, true, "last map, equal sizes", runs);
        }
        std::printf(
            "goals: recorded within 3.00 of cmp; each file opened once; equal sizes: each pair read once\n");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_cli_status: %s\n", error.what());
        return 1;
    }
}
