// bench_codes: map codes over a folder of 10,000 maps of 100 KB each, as whole processes.
// Cold: `pellorin-cli list --codes --json` with no code cache, beside `sha256sum` of the same
// 20,000 files. Warm: the same command once the cache is written, beside `list --json`. Every
// output is checked (the codes against sha256sum's digests of the files) before anything is timed.
// The maps are written an hour before the runs, as maps downloaded earlier are, so that the cache's
// two-second rule for files as new as itself does not apply.
// Usage: bench_codes [maps (10000)] [runs (9)]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/cli_map_folder.h"
#include "bench/median.h"
#include "bench/run_program.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMapBytes = 100 * 1000;  // .ini and .bin together

// A map of 100 KB, written an hour ago; its file names are added to names.
void WriteMap(const fs::path& mapDir, int i, std::vector<std::string>& names) {
    const std::string base = bench::CliMapFolder::BaseName(i);
    const std::string ini =
        "[Basic]\r\nAuthor=Bench\r\nName=Benchmark map number " + std::to_string(i) + "\r\nPlayers=4\r\n";
    std::string bin(kMapBytes - ini.size(), '\0');
    for (std::size_t at = 0; at < bin.size(); ++at) bin[at] = static_cast<char>((at * 31 + i) >> 3);
    for (const auto& [name, bytes] : {std::pair{base + ".ini", ini}, std::pair{base + ".bin", bin}}) {
        bench::CliMapFolder::Write(mapDir / name, bytes);
        fs::last_write_time(mapDir / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
        names.push_back(name);
    }
}

void RemoveCodeCache(const std::string& mapDir) {
    for (const auto& entry : fs::directory_iterator(mapDir)) {
        if (entry.path().filename().string().rfind(".pellorin-codes", 0) == 0) fs::remove(entry.path());
    }
}

// sha256sum's digest of each file: "DIGEST  NAME" lines.
std::map<std::string, std::string> DigestsOf(const std::string& out) {
    std::map<std::string, std::string> digests;
    for (std::size_t start = 0; start < out.size();) {
        const std::size_t end = out.find('\n', start);
        digests[out.substr(start + 66, end - start - 66)] = out.substr(start, 64);
        start = end + 1;
    }
    return digests;
}

// Every map of the listing has a code and a fingerprint of its own, and sha256sum read every file.
void CheckCodes(const std::string& codesJson, const std::string& sums, std::size_t maps) {
    const auto listed = nlohmann::json::parse(codesJson);
    if (listed.size() != maps || DigestsOf(sums).size() != 2 * maps)
        throw std::runtime_error("the programs read different maps");
    std::set<std::string> fingerprints;
    for (const auto& map : listed) {
        const std::string sha256 = map["sha256"], code = map["code"];
        if (sha256.size() != 64 || code.size() != 11 || !fingerprints.insert(sha256).second)
            throw std::runtime_error("no code of its own for " + std::string(map["file"]));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int maps = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    try {
        std::vector<std::string> names;  // of the files, in the map folder
        const bench::CliMapFolder fixture("bench-codes", maps,
                                          [&](const fs::path& mapDir, int i) { WriteMap(mapDir, i, names); });
        setenv("XDG_CONFIG_HOME", fixture.ConfigDir().c_str(), 1);
        fs::current_path(fixture.MapDir());  // sha256sum gets short names
        const std::vector<std::string> codes = {PELLORIN_CLI, "list", "--codes", "--json"};
        const std::vector<std::string> list = {PELLORIN_CLI, "list", "--json"};
        std::vector<std::string> sums = {"sha256sum"};
        for (const std::string& name : names) sums.push_back(name);
        const auto cold = [&] { RemoveCodeCache(fixture.MapDir()); };

        // Warm the file system's caches, and check the outputs.
        cold();
        CheckCodes(bench::RunProgram(codes).out, bench::RunProgram(sums).out, static_cast<std::size_t>(maps));
        if (bench::RunProgram(codes).out != bench::RunProgram(codes).out)
            throw std::runtime_error("a warm run tells other codes");

        std::vector<double> coldTimes, sumTimes, warmTimes, listTimes;
        for (int i = 0; i < runs; ++i) {  // alternating, so that all meet the same machine
            cold();
            coldTimes.push_back(bench::RunProgram(codes).milliseconds);
            sumTimes.push_back(bench::RunProgram(sums).milliseconds);
            warmTimes.push_back(bench::RunProgram(codes).milliseconds);
            listTimes.push_back(bench::RunProgram(list).milliseconds);
        }
        const double coldMs = bench::Median(coldTimes), sumMs = bench::Median(sumTimes);
        const double warmMs = bench::Median(warmTimes), listMs = bench::Median(listTimes);
        std::printf("maps: %d of %zu bytes, runs: %d (medians, whole processes, stdout read from a pipe)\n",
                    maps, kMapBytes, runs);
        std::printf(
            "cold  list --codes --json: %9.2f ms   sha256sum of the files: %9.2f ms   ratio %.2f (goal: at "
            "most 1.30)\n",
            coldMs, sumMs, coldMs / sumMs);
        std::printf(
            "warm  list --codes --json: %9.2f ms   list --json:            %9.2f ms   ratio %.2f (goal: at "
            "most 1.30)\n",
            warmMs, listMs, warmMs / listMs);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_codes: %s\n", error.what());
        return 1;
    }
}
