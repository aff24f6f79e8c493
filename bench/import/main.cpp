// bench_import: MapImporter::Import of an archive of 1,000 maps (about 100 MB) into an empty map
// folder, beside `unzip -o` of the same archive followed by `sync`. Both must leave the files on
// disk; each is run several times, alternately, and the medians are compared.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/median.h"
#include "maplib/import/map_importer.h"
#include "tests/maplib/zip_builder.h"

// Writes one archive, then times two ways of unpacking it, round by round, and prints the medians
// and their ratio. The baseline runs as child processes through Run, while the import is a direct
// call in this process. Fresh empties the target before each timed stretch and stays outside it. A
// failed command or an incomplete import ends the program with 1 before medians are printed.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int kMaps = 1000;
// 194,560 bytes for each map, so about 195 MB of .bin data before it goes into the archive.
const std::size_t kBinSize = 190 * 1024;
const int kRounds = 5;

// A map's .bin: tiles of a small alphabet in runs, and noise, as map data roughly compresses.
std::string MapBin(std::mt19937& random) {
    // Both loops test the size, so the last run is cut short and the result has exactly kBinSize
    // bytes.
    std::string bin;
    bin.reserve(kBinSize);
    while (bin.size() < kBinSize) {
        const unsigned kind = random() % 4;
        const std::size_t run = 1 + random() % 24;
        for (std::size_t i = 0; i < run && bin.size() < kBinSize; ++i) {
            // The kind is fixed for a run but each byte is drawn anew: kind 0 gives any byte, kind
            // 1 gives B to D, kind 3 gives D to F.
            bin.push_back(static_cast<char>(kind == 0 ? random() % 256 : 'A' + kind + (random() % 3)));
        }
    }
    return bin;
}

// Returns the archive's bytes as well as writing them, which lets main print the size without
// asking the file system.
std::string MakeArchive(const fs::path& path) {
    // A fixed seed gives the same map data on every run, so results from different runs compare
    // like with like.
    std::mt19937 random(20261222);
    std::vector<ZipEntrySpec> entries;
    entries.push_back(Entry("maps/readme.txt", "1,000 maps for benchmarking\r\n"));
    for (int i = 0; i < kMaps; ++i) {
        // A hundred maps share a folder: map 250 becomes maps/set2/bench250. The running number
        // keeps the base names distinct across folders.
        const std::string name = "maps/set" + std::to_string(i / 100) + "/bench" + std::to_string(i);
        entries.push_back(Entry(name + ".ini", "[Basic]\r\nName=Bench map " + std::to_string(i) + "\r\n"));
        entries.push_back(Entry(name + ".bin", MapBin(random)));
    }
    const std::string archive = BuildZip(entries);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The order matters: a null file never reaches fwrite, and fclose is checked because buffered
    // bytes may fail to reach the disk only then.
    if (!file || std::fwrite(archive.data(), 1, archive.size(), file) != archive.size() ||
        std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return archive;
}

// Returns true only when the program started, ended normally and exited with 0. Each step runs
// only if the one before succeeded, so status is read only after waitpid has filled it.
bool Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A fresh empty folder, with nothing left to write back before the timing starts.
void Fresh(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    sync();
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace

int main() {
    // The process id keeps the folders of two benchmarks running at once apart.
    const fs::path work = fs::temp_directory_path() / ("bench-import-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path archive = work / "maps.zip";
    const fs::path unzipped = work / "unzipped";
    const fs::path imported = work / "imported";
    // The call among the arguments also writes the archive, so it must come before the rounds.
    std::printf("archive: %d maps, %.1f MB\n", kMaps, MakeArchive(archive).size() / 1e6);

    std::vector<double> baseline, import;
    for (int round = 0; round < kRounds; ++round) {
        Fresh(unzipped);
        Clock::time_point start = Clock::now();
        // The time covers starting both programs, and sync runs only if unzip succeeded.
        if (!Run({"unzip", "-o", "-q", archive.string(), "-d", unzipped.string()}) || !Run({"sync"})) {
            std::fprintf(stderr, "unzip or sync failed\n");
            return 1;
        }
        baseline.push_back(Seconds(Clock::now() - start));

        Fresh(imported);
        start = Clock::now();
        const MapImporter::Result result = MapImporter::Import({archive.string()}, imported.string(),
                                                               [](const std::string&) { return false; });
        import.push_back(Seconds(Clock::now() - start));
        // The clock has already been read, so this check costs the import nothing. The readme is
        // not a map and must not raise the count above kMaps.
        if (result.importedBases.size() != kMaps || !result.refusals.empty()) {
            std::fprintf(stderr, "import took %zu maps, %zu refusals\n", result.importedBases.size(),
                         result.refusals.size());
            return 1;
        }
        std::printf("round %d: unzip -o + sync %.3f s, import %.3f s\n", round + 1, baseline.back(),
                    import.back());
    }
    fs::remove_all(work);
    const double baselineMedian = bench::Median(baseline), importMedian = bench::Median(import);
    std::printf("unzip -o + sync (median of %d): %.3f s\n", kRounds, baselineMedian);
    std::printf("MapImporter::Import (median of %d): %.3f s\n", kRounds, importMedian);
    // Below 1 the import was faster: 1.2 s against 1.0 s prints 1.20.
    std::printf("ratio import / baseline: %.2f (goal: at most 1.5)\n", importMedian / baselineMedian);
    return 0;
}
