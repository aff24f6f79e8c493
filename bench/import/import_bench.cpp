// bench_import: `pellorin-cli import` as a whole process, beside the least a shell does for the
// same files, in the same run (medians of alternating rounds, each into a fresh folder with
// nothing left to write back):
//   loose pairs, 1,000 and 4,000:  `cp` of the files, then `sync -f` of the map folder;
//   archives of 1,000 and 10,000 small pairs: `unzip -o`, then `sync -f`; and the flush calls
//     of each, counted by strace, which must not grow with the pairs;
//   one pair into a folder of 10,000 maps (100,000 with "large"): its time into an empty folder
//     plus 1.5 times an `ls -f` of that folder;
//   with "large": one pair whose .bin is 400 MiB, beside `unzip -o` and `sync -f`.
// Peak memory is each process's largest resident set.
// Usage: bench_import [large] [loose] [archive] [crowded] [big]: "large" (or PELLORIN_BENCH_LARGE=1)
// adds the large sizes; naming parts runs only those.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/import/bench_process.h"
#include "bench/median.h"
#include "tests/maplib/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using bench::ProcessRun;
using Command = std::vector<std::string>;

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string Ini(int i) {
    return "[Basic]\r\nAuthor=Bench\r\nName=Benchmark map " + std::to_string(i) + "\r\nPlayers=4\r\n";
}

// A map's .bin: tiles of a small alphabet in runs, and noise, as map data roughly compresses.
std::string MapBin(std::mt19937& random, std::size_t size) {
    std::string bin;
    bin.reserve(size);
    while (bin.size() < size) {
        const unsigned kind = random() % 4;
        const std::size_t run = 1 + random() % 24;
        for (std::size_t i = 0; i < run && bin.size() < size; ++i) {
            bin.push_back(static_cast<char>(kind == 0 ? random() % 256 : 'A' + kind + (random() % 3)));
        }
    }
    return bin;
}

std::string Base(int i) { return "bench" + std::to_string(100000 + i).substr(1); }

// The work folder: the settings that point pellorin-cli at the map folder, the sources, and the
// two destinations (the program's and the baseline's). Removed at the end.
class Workspace {
public:
    Workspace() : m_root(fs::temp_directory_path() / ("bench-import-" + std::to_string(getpid()))) {
        fs::create_directories(m_root / "config" / "Taldrin");
        Write(m_root / "config" / "Taldrin" / "PELLORIN.ini",
              "[TaldrinMap]\nMapDir=" + MapDir().string() + "\n");
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    fs::path MapDir() const { return m_root / "maps"; }
    fs::path BaselineDir() const { return m_root / "baseline"; }
    fs::path Path(const std::string& name) const { return m_root / name; }

private:
    fs::path m_root;
};

// Empties the folder and lets the disk catch up, so that no round pays for another's writes.
void Fresh(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    sync();
}

std::size_t CountPairs(const fs::path& dir, std::size_t size) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".bin" && entry.file_size() == size) ++count;
    }
    return count;
}

Command Import(const std::vector<std::string>& files) {
    Command command = {PELLORIN_CLI, "import", "--replace"};
    command.insert(command.end(), files.begin(), files.end());
    return command;
}

Command SyncFolder(const fs::path& dir) { return {"sync", "-f", dir.string()}; }

struct Figures {
    double import = 0, baseline = 0, peakMiB = 0;
};

// Runs the import and the baseline in alternating rounds, each into its fresh folder (prepare
// fills it first, when given); checks the import's result after each round.
Figures Compare(const Workspace& work, const Command& import, const std::vector<Command>& baseline,
                int rounds, const std::function<void(const fs::path&)>& check,
                const std::function<void(const fs::path&)>& prepare = {}) {
    std::vector<double> importTimes, baselineTimes;
    Figures figures;
    for (int round = 0; round < rounds; ++round) {
        Fresh(work.BaselineDir());
        if (prepare) prepare(work.BaselineDir());
        baselineTimes.push_back(bench::RunProcesses(baseline).seconds);
        Fresh(work.MapDir());
        if (prepare) prepare(work.MapDir());
        const ProcessRun run = bench::RunProcess(import);
        importTimes.push_back(run.seconds);
        figures.peakMiB = std::max(figures.peakMiB, run.peakMiB);
        check(work.MapDir());
    }
    figures.import = bench::Median(importTimes);
    figures.baseline = bench::Median(baselineTimes);
    return figures;
}

void Print(const char* what, const char* baselineName, const Figures& figures, double goal) {
    std::printf("%-34s import %8.3f s, %s %8.3f s, ratio %.2f (goal %.1f), peak %.1f MiB\n", what,
                figures.import, baselineName, figures.baseline, figures.import / figures.baseline, goal,
                figures.peakMiB);
}

void ExpectPairs(const fs::path& dir, std::size_t pairs, std::size_t binSize) {
    const std::size_t found = CountPairs(dir, binSize);
    if (found != pairs) {
        throw std::runtime_error("the import left " + std::to_string(found) + " of " + std::to_string(pairs) +
                                 " pairs");
    }
}

// Loose pairs: NAME.ini files named on the command line, their .bin found beside them.
double BenchLoose(const Workspace& work, int pairs, int rounds) {
    const std::size_t binSize = 16 * 1024;
    const fs::path source = work.Path("loose" + std::to_string(pairs));
    fs::create_directories(source);
    std::mt19937 random(pairs);
    std::vector<std::string> inis, all;
    for (int i = 0; i < pairs; ++i) {
        const fs::path ini = source / (Base(i) + ".ini"), bin = source / (Base(i) + ".bin");
        Write(ini, Ini(i));
        Write(bin, MapBin(random, binSize));
        inis.push_back(ini.string());
        all.push_back(ini.string());
        all.push_back(bin.string());
    }
    Command copy = {"cp"};
    copy.insert(copy.end(), all.begin(), all.end());
    copy.push_back(work.BaselineDir().string());
    const Figures figures =
        Compare(work, Import(inis), {copy, SyncFolder(work.BaselineDir())}, rounds,
                [&](const fs::path& dir) { ExpectPairs(dir, static_cast<std::size_t>(pairs), binSize); });
    const std::string what = "loose, " + std::to_string(pairs) + " pairs:";
    Print(what.c_str(), "cp + sync -f", figures, 1.5);
    fs::remove_all(source);
    return figures.import;
}

void BuildArchive(const fs::path& path, int pairs, std::size_t binSize) {
    std::mt19937 random(pairs);
    std::vector<ZipEntrySpec> entries = {Entry("pack/readme.txt", "maps for benchmarking\r\n")};
    for (int i = 0; i < pairs; ++i) {
        const std::string base = "pack/set" + std::to_string(i / 100) + "/" + Base(i);
        entries.push_back(Entry(base + ".ini", Ini(i)));
        entries.push_back(Entry(base + ".bin", MapBin(random, binSize)));
    }
    Write(path, BuildZip(entries));
}

// Builds the archive in a child process, so that this one stays small: a child started later
// begins its peak memory from this process's size.
fs::path WriteArchive(const Workspace& work, const std::string& name, int pairs, std::size_t binSize) {
    const fs::path path = work.Path(name);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        try {
            BuildArchive(path, pairs, binSize);
            _exit(0);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_import: %s\n", error.what());
            _exit(1);
        }
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

Command Unzip(const fs::path& archive, const fs::path& dir) {
    return {"unzip", "-o", "-q", archive.string(), "-d", dir.string()};
}

void BenchArchive(const Workspace& work, int pairs, std::size_t binSize, int rounds, double goal,
                  const char* what) {
    const fs::path archive = WriteArchive(work, "pack.zip", pairs, binSize);
    const Figures figures =
        Compare(work, Import({archive.string()}),
                {Unzip(archive, work.BaselineDir()), SyncFolder(work.BaselineDir())}, rounds,
                [&](const fs::path& dir) { ExpectPairs(dir, static_cast<std::size_t>(pairs), binSize); });
    Print(what, "unzip -o + sync -f", figures, goal);
    Fresh(work.MapDir());
    const long flushes = bench::CountFlushCalls(Import({archive.string()}));
    Fresh(work.BaselineDir());
    const long baselineFlushes = bench::CountFlushCalls(Unzip(archive, work.BaselineDir())) +
                                 bench::CountFlushCalls(SyncFolder(work.BaselineDir()));
    std::printf("%-34s flush calls: import %ld, unzip -o + sync -f %ld\n", "", flushes, baselineFlushes);
    fs::remove(archive);
}

// One pair into a folder that holds many maps already, against the same into an empty folder.
void BenchCrowded(const Workspace& work, int maps, int rounds) {
    const fs::path archive = WriteArchive(work, "one.zip", 1, 64 * 1024);
    const fs::path crowd = work.Path("crowd");
    fs::create_directories(crowd);
    for (int i = 0; i < maps; ++i) {
        const std::string base = "map" + std::to_string(1000000 + i).substr(1);
        Write(crowd / (base + ".ini"), Ini(i));
        Write(crowd / (base + ".bin"), std::string(64, static_cast<char>(i)));
    }
    std::vector<double> empty, crowded, listing;
    double peakEmpty = 0, peakCrowded = 0;
    for (int round = 0; round < rounds; ++round) {
        Fresh(work.MapDir());
        const ProcessRun intoEmpty = bench::RunProcess(Import({archive.string()}));
        empty.push_back(intoEmpty.seconds);
        peakEmpty = std::max(peakEmpty, intoEmpty.peakMiB);
        // The crowd moves in as the map folder; the imported pair leaves it again afterwards.
        fs::remove_all(work.MapDir());
        fs::rename(crowd, work.MapDir());
        sync();
        listing.push_back(bench::RunProcess({"ls", "-f", work.MapDir().string()}).seconds);
        const ProcessRun intoCrowd = bench::RunProcess(Import({archive.string()}));
        crowded.push_back(intoCrowd.seconds);
        peakCrowded = std::max(peakCrowded, intoCrowd.peakMiB);
        ExpectPairs(work.MapDir(), 1, 64 * 1024);
        for (const char* extension : {".ini", ".bin"}) fs::remove(work.MapDir() / (Base(0) + extension));
        fs::rename(work.MapDir(), crowd);
    }
    const double emptyTime = bench::Median(empty), crowdTime = bench::Median(crowded),
                 listTime = bench::Median(listing);
    const double allowed = emptyTime + 1.5 * listTime;
    std::printf(
        "one pair into %6d maps:           %8.3f s, into an empty folder %8.3f s, ls -f %8.3f s: "
        "%.2f of empty + 1.5 ls -f (goal 1.0); peak %.1f MiB (empty folder %.1f MiB, goal 16)\n",
        maps, crowdTime, emptyTime, listTime, crowdTime / allowed, peakCrowded, peakEmpty);
    fs::remove_all(crowd);
    fs::remove(archive);
}

}  // namespace

int main(int argc, char** argv) {
    const char* variable = std::getenv("PELLORIN_BENCH_LARGE");
    bool large = variable && std::strcmp(variable, "1") == 0;
    std::vector<std::string> parts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "large") == 0) {
            large = true;
        } else {
            parts.push_back(argv[i]);
        }
    }
    const auto wanted = [&](const char* part) {
        return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    try {
        const Workspace work;
        std::printf("medians of alternating rounds, whole processes, each into a fresh folder\n");
        if (wanted("loose")) {
            const double loose1k = BenchLoose(work, 1000, 5);
            const double loose4k = BenchLoose(work, 4000, 3);
            std::printf("%-34s 4,000 pairs take %.2f times 1,000 (goal at most 4.5)\n",
                        "loose, growth:", loose4k / loose1k);
        }
        if (wanted("archive")) {
            BenchArchive(work, 1000, 4096, 5, 1.5, "archive, 1,000 small pairs:");
            BenchArchive(work, 10000, 4096, 3, 1.5, "archive, 10,000 small pairs:");
        }
        if (wanted("crowded")) BenchCrowded(work, large ? 100000 : 10000, 3);
        if (large && wanted("big")) {
            BenchArchive(work, 1, std::size_t{400} << 20, 3, 1.3, "archive, one pair of 400 MiB:");
        }
        if (!large)
            std::printf("(bench_import large, or PELLORIN_BENCH_LARGE=1: 100,000 maps and a 400 MiB pair)\n");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_import: %s\n", error.what());
        return 1;
    }
}
