// bench_cli_install: `pellorin-cli install NAME` by a map's exact file base name, as whole
// processes, in map folders of several sizes: into a slot holding another map (each run copies
// the two files), and with the map in the slot already. Beside each, the least code doing the
// same visible work (bench_cli_install_baseline). Whether the map folder was listed at all is
// read from strace; the goal is the same time at any folder size.
// Usage: bench_cli_install [runs (15)] [maps ... (10 1000 10000)]
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/cli/bench_folders.h"
#include "bench/cli/bench_process.h"
#include "bench/median.h"

namespace {

struct Figures {
    int maps;
    double install, copyBaseline, already, checkBaseline, peakMiB;
    int listings;  // times the map folder was opened as a folder, in one install and one "already";
                   // -1: not known (no strace)
};

Figures Measure(int maps, int runs) {
    const bench::BenchFolders folders("cli-install");
    for (int i = 0; i < maps; ++i) folders.WriteMap(i, i < 2 ? 64 * 1024 : 64);  // two are installed
    folders.WriteSettings();
    const std::string names[2] = {bench::BenchFolders::MapName(0), bench::BenchFolders::MapName(1)};
    const auto install = [&](int which) {
        return bench::RunProcess(bench::BenchFolders::Cli({"install", names[which]}));
    };
    const auto copy = [&](int which) {
        return bench::RunProcess({BENCH_INSTALL_BASELINE, "copy", folders.MapFile(names[which] + ".ini"),
                                  folders.MapFile(names[which] + ".bin"), folders.SlotFile(".ini"),
                                  folders.SlotFile(".bin")});
    };
    Figures figures{maps, 0, 0, 0, 0, 0, 0};
    install(1);
    install(0);  // warms the caches; the slot holds map 0
    std::vector<double> installs, copies, alreadies, checks;
    for (int i = 0; i < runs; ++i) {  // alternating, so that every install copies
        const bench::ProcessRun run = install(1 - i % 2);
        installs.push_back(run.milliseconds);
        copies.push_back(copy(1 - i % 2).milliseconds);
    }
    // The last copy by the baseline left the slot's files with other write times: install again.
    install(0);
    install(1);
    for (int i = 0; i < runs; ++i) {
        const bench::ProcessRun run = install(1);
        if (run.out.find("already") == std::string::npos) throw std::runtime_error("not in the slot already");
        alreadies.push_back(run.milliseconds);
        checks.push_back(
            bench::RunProcess({BENCH_INSTALL_BASELINE, "check", folders.MapFile(names[1] + ".ini"),
                               folders.MapFile(names[1] + ".bin"), folders.SlotFile(".ini"),
                               folders.SlotFile(".bin")})
                .milliseconds);
    }
    // The slot holds map 1: the first of each two copies, the second finds it there.
    const std::vector<std::string> install0 = bench::BenchFolders::Cli({"install", names[0]});
    figures.peakMiB = std::max(bench::PeakMiB(install0), bench::PeakMiB(install0));
    const std::vector<std::string> install1 = bench::BenchFolders::Cli({"install", names[1]});
    for (const auto& command : {install1, install1}) {
        const auto opened = bench::TraceOpens(command);
        if (!opened) {
            figures.listings = -1;
            break;
        }
        const auto listed = opened->folders.find(folders.MapDir());
        if (listed != opened->folders.end()) figures.listings += listed->second;
    }
    figures.install = bench::Median(installs);
    figures.copyBaseline = bench::Median(copies);
    figures.already = bench::Median(alreadies);
    figures.checkBaseline = bench::Median(checks);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {10, 1000, 10000};
    try {
        std::printf("pellorin-cli install NAME (exact file base name), whole processes, medians of %d runs\n",
                    runs);
        std::printf("%8s  %12s %12s %6s  %12s %12s %6s  %9s  %s\n", "maps", "install ms", "copy ms", "ratio",
                    "already ms", "check ms", "ratio", "peak MiB", "map folder listed");
        std::vector<Figures> all;
        for (const int maps : sizes) {
            const Figures f = Measure(maps, runs);
            all.push_back(f);
            std::printf("%8d  %12.2f %12.2f %6.2f  %12.2f %12.2f %6.2f  %9s  %s\n", f.maps, f.install,
                        f.copyBaseline, f.install / f.copyBaseline, f.already, f.checkBaseline,
                        f.already / f.checkBaseline, bench::MiBText(f.peakMiB).c_str(),
                        f.listings < 0 ? "-" : (std::to_string(f.listings) + " times").c_str());
            std::fflush(stdout);
        }
        for (const Figures& f : all) {
            std::printf("%d maps against %d: install %.2f, already in the slot %.2f (goal: at most 1.50)\n",
                        f.maps, all.front().maps, f.install / all.front().install,
                        f.already / all.front().already);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_cli_install: %s\n", error.what());
        return 1;
    }
}
