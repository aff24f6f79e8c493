// bench_cli_list: `pellorin-cli list` and `list --json` as whole processes in map folders of
// several sizes, stdout read from a pipe: time and peak memory, beside the least code printing the
// same base names and titles (bench_cli_baseline). The goal: peak memory at any size within 2 MiB
// of its figure at the first size.
// Usage: bench_cli_list [runs (7)] [maps ... (1000 10000)]
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/cli/bench_folders.h"
#include "bench/cli/bench_process.h"
#include "bench/median.h"

namespace {

struct Figure {
    double milliseconds, peakMiB;
};

Figure Measure(const std::vector<std::string>& command, int runs, std::size_t lines) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const bench::ProcessRun run = bench::RunProcess(command);
        std::size_t count = 0;
        for (const char c : run.out) count += c == '\n';
        if (count < lines) throw std::runtime_error(command.front() + " listed too few maps");
        times.push_back(run.milliseconds);
    }
    return {bench::Median(times), bench::PeakMiB(command)};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 10000};
    try {
        std::printf("pellorin-cli list, whole processes, stdout read from a pipe, medians of %d runs\n",
                    runs);
        std::printf("%8s  %10s %9s  %10s %9s  %10s %9s\n", "maps", "list ms", "peak MiB", "--json ms",
                    "peak MiB", "base ms", "peak MiB");
        std::vector<Figure> firsts;
        for (const int maps : sizes) {
            const bench::BenchFolders folders("cli-list");
            for (int i = 0; i < maps; ++i) folders.WriteMap(i);
            folders.WriteSettings();
            const std::size_t lines = static_cast<std::size_t>(maps);
            const Figure list = Measure(bench::BenchFolders::Cli({"list"}), runs, lines);
            const Figure json = Measure(bench::BenchFolders::Cli({"list", "--json"}), runs, lines);
            const Figure base = Measure({BENCH_CLI_BASELINE, folders.MapDir()}, runs, lines);
            if (firsts.empty()) firsts = {list, json};
            std::printf("%8d  %10.2f %9s  %10.2f %9s  %10.2f %9s", maps, list.milliseconds,
                        bench::MiBText(list.peakMiB).c_str(), json.milliseconds,
                        bench::MiBText(json.peakMiB).c_str(), base.milliseconds,
                        bench::MiBText(base.peakMiB).c_str());
            if (list.peakMiB > 0) {
                std::printf("   growth %+.1f / %+.1f MiB (goal: at most 2)", list.peakMiB - firsts[0].peakMiB,
                            json.peakMiB - firsts[1].peakMiB);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_cli_list: %s\n", error.what());
        return 1;
    }
}
