// bench_cli: `pellorin-cli list --json` over a folder of 10,000 maps, timed as a whole process
// from its start to its end, beside the least code that prints the same base names and titles
// (bench_cli_baseline). Both outputs are checked to tell the same maps before anything is timed.
// Usage: bench_cli [maps (10000)] [runs (15)]
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/cli/bench_folders.h"
#include "bench/cli/bench_process.h"
#include "bench/median.h"

namespace {

using Maps = std::vector<std::pair<std::string, std::string>>;  // base name and title, in order

Maps FromJson(const std::string& out) {
    Maps maps;
    for (const auto& map : nlohmann::json::parse(out)) maps.emplace_back(map["file"], map["title"]);
    return maps;
}

Maps FromBaseline(const std::string& out) {
    Maps maps;
    for (std::size_t start = 0; start < out.size();) {
        const std::size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        const std::size_t tab = line.find('\t');
        maps.emplace_back(line.substr(0, tab), line.substr(tab + 1));
        start = end + 1;
    }
    return maps;
}

}  // namespace

int main(int argc, char** argv) {
    const int maps = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    try {
        const bench::BenchFolders folders("cli");
        for (int i = 0; i < maps; ++i) folders.WriteMap(i);
        folders.WriteSettings();
        const std::vector<std::string> cli = bench::BenchFolders::Cli({"list", "--json"});
        const std::vector<std::string> baseline = {BENCH_CLI_BASELINE, folders.MapDir()};

        // Warm the caches, and check that both tell the same maps in the same order.
        const Maps told = FromJson(bench::RunProcess(cli).out);
        if (told != FromBaseline(bench::RunProcess(baseline).out) ||
            told.size() != static_cast<std::size_t>(maps)) {
            std::fprintf(stderr, "bench_cli: the two programs tell different maps\n");
            return 1;
        }
        std::vector<double> cliTimes, baselineTimes;
        for (int i = 0; i < runs; ++i) {  // alternating, so that both meet the same machine
            cliTimes.push_back(bench::RunProcess(cli).milliseconds);
            baselineTimes.push_back(bench::RunProcess(baseline).milliseconds);
        }
        const double cliMs = bench::Median(cliTimes), baselineMs = bench::Median(baselineTimes);
        std::printf("maps: %d, runs: %d (medians, whole processes, stdout read from a pipe)\n", maps, runs);
        std::printf("pellorin-cli list --json: %8.2f ms\n", cliMs);
        std::printf("baseline (least code):    %8.2f ms\n", baselineMs);
        std::printf("ratio: %.2f (goal: at most 1.30)\n", cliMs / baselineMs);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_cli: %s\n", error.what());
        return 1;
    }
}
