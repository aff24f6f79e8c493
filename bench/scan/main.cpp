// bench_scan: the time of MapCatalog::Scan over a folder of maps, beside the baseline scan.
// Usage: bench_scan [maps (10000)] [runs (9)]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/median.h"
#include "bench/scan/baseline.h"
#include "maplib/map_catalog.h"

namespace fs = std::filesystem;

namespace {

// A map folder of NAME.ini files, removed at the end. The scan never opens the .bin files, and
// under Wine every new file name costs a look through the whole folder, so that 20,000 files
// would take minutes to make: the folder holds the .ini files only.
class MapFolder {
public:
    explicit MapFolder(int maps) {
        m_path =
            fs::temp_directory_path() /
            ("bench-scan-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directory(m_path);
        try {
            for (int i = 0; i < maps; ++i) WriteMap(i);
        } catch (...) {
            Remove();
            throw;
        }
    }
    ~MapFolder() { Remove(); }
    MapFolder(const MapFolder&) = delete;
    MapFolder& operator=(const MapFolder&) = delete;
    std::string path() const { return m_path.string(); }

private:
    void WriteMap(int i) const {
        const std::string base = "map" + std::to_string(100000 + i).substr(1);
        std::ofstream ini((m_path / (base + ".ini")).string(), std::ios::binary);
        ini << "[Basic]\r\nAuthor=Bench\r\nName=Benchmark map number " << i
            << "\r\nPlayers=4\r\nSize=128x128\r\n\r\n[Waypoints]\r\nW1=10,20\r\nW2=30,40\r\n";
        if (!ini) throw std::runtime_error("cannot write the map folder " + m_path.string());
    }
    void Remove() const {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }

    fs::path m_path;
};

double MillisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int maps = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    if (maps <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: bench_scan [maps] [runs]\n");
        return 2;
    }
    const MapFolder folder(maps);

    std::size_t baselineTitles = 0;
    std::size_t scanEntries = 0;
    std::vector<double> baselineTimes, scanTimes;
    for (int run = -1; run < runs; ++run) {  // run -1 warms the caches and is not counted
        const double baseline = MillisecondsOf([&] { baselineTitles = BaselineScan(folder.path()); });
        const double scan =
            MillisecondsOf([&] { scanEntries = MapCatalog::Scan(folder.path()).m_entries.size(); });
        if (run < 0) continue;
        baselineTimes.push_back(baseline);
        scanTimes.push_back(scan);
    }
    if (baselineTitles != static_cast<std::size_t>(maps) || scanEntries != static_cast<std::size_t>(maps)) {
        std::fprintf(stderr, "bench_scan: expected %d maps, baseline found %zu titles, scan %zu entries\n",
                     maps, baselineTitles, scanEntries);
        return 1;
    }
    const double baselineMedian = bench::Median(baselineTimes);
    const double scanMedian = bench::Median(scanTimes);
    std::printf("maps: %d, runs: %d (medians)\n", maps, runs);
    std::printf("baseline scan:    %8.2f ms\n", baselineMedian);
    std::printf("MapCatalog::Scan: %8.2f ms\n", scanMedian);
    std::printf("ratio:            %8.3f (goal: at most 1.2)\n", scanMedian / baselineMedian);
    return 0;
}
