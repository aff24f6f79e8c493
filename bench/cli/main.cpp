// bench_cli: `pellorin-cli list --json` over a folder of 10,000 maps, timed as a whole process
// from its start to its end, beside the least code that prints the same base names and titles
// (bench_cli_baseline). Both outputs are checked to tell the same maps before anything is timed.
// Usage: bench_cli [maps (10000)] [runs (15)]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/cli_map_folder.h"
#include "bench/median.h"
#include "bench/run_program.h"

namespace fs = std::filesystem;

namespace {

// A map of a few lines and a small .bin.
void WriteMap(const fs::path& mapDir, int i) {
    const std::string base = bench::CliMapFolder::BaseName(i);
    bench::CliMapFolder::Write(mapDir / (base + ".ini"),
                               "[Basic]\r\nAuthor=Bench\r\nName=Benchmark map number " + std::to_string(i) +
                                   "\r\nPlayers=4\r\nSize=128x128\r\n\r\n[Waypoints]\r\nW1=10,20\r\n");
    bench::CliMapFolder::Write(mapDir / (base + ".bin"), std::string(64, static_cast<char>(i)));
}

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
        const bench::CliMapFolder fixture("bench-cli", maps, WriteMap);
        setenv("XDG_CONFIG_HOME", fixture.ConfigDir().c_str(), 1);
        const std::vector<std::string> cli = {PELLORIN_CLI, "list", "--json"};
        const std::vector<std::string> baseline = {BENCH_CLI_BASELINE, fixture.MapDir()};

        // Warm the caches, and check that both tell the same maps in the same order.
        const Maps told = FromJson(bench::RunProgram(cli).out);
        if (told != FromBaseline(bench::RunProgram(baseline).out) ||
            told.size() != static_cast<std::size_t>(maps)) {
            std::fprintf(stderr, "bench_cli: the two programs tell different maps\n");
            return 1;
        }
        std::vector<double> cliTimes, baselineTimes;
        for (int i = 0; i < runs; ++i) {  // alternating, so that both meet the same machine
            cliTimes.push_back(bench::RunProgram(cli).milliseconds);
            baselineTimes.push_back(bench::RunProgram(baseline).milliseconds);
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
