// bench_search: search in the cached copy of an index of 100,000 maps. Prints the median time of
// the map library's search (the search file read line by line, every line checked, name, title
// and code compared as `search` does) beside a plain loop that reads the same file with getline
// and looks for the text in each lowercased line; the time to read a new index as a stream into
// the search file; and the peak memory of a process that only searches, for 10,000 and for
// 100,000 maps, which must not grow with the index.
// Usage: bench_search [maps (100000)] [runs (7)]
//        bench_search --search-only FILE TEXT (the measured process)
//        bench_search --write-index FILE [maps (100000)] (the index, for the refresh benchmark)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/median.h"
#include "maplib/codes/map_code.h"
#include "maplib/index/index_reader.h"
#include "maplib/index/index_writer.h"
#include "maplib/index/search_file.h"
#include "maplib/index/search_text.h"
#include "maplib/platform/sha256.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

platform::Sha256Digest DigestOf(const std::string& text) {
    platform::Sha256 hash;
    hash.Add(text.data(), text.size());
    return hash.Finish();
}

std::string IndexOf(int maps) {
    std::vector<map_index::Entry> entries;
    for (int i = 0; i < maps; ++i) {
        map_index::Entry entry;
        const platform::Sha256Digest fingerprint = DigestOf("map " + std::to_string(i));
        entry.code = codes::CodeOf(fingerprint);
        entry.fingerprint = codes::HexOf(fingerprint);
        char name[32];
        std::snprintf(name, sizeof name, "map%06d", i);
        entry.name = name;
        entry.title = "Benchmark map number " + std::to_string(i) + ", for four players";
        entry.ini = {120, codes::HexOf(DigestOf("ini " + std::to_string(i)))};
        entry.bin = {409600, codes::HexOf(DigestOf("bin " + std::to_string(i)))};
        entries.push_back(entry);
    }
    return map_index::IndexText(entries, {"https://mirror.example/maps/"});
}

// What `search` does with one copy; the number of maps found.
std::size_t LibrarySearch(const std::string& path, const std::string& text) {
    const map_index::SearchText wanted(text);
    std::size_t found = 0;
    const auto header = map_index::ReadSearchFile(path, [&](const map_index::Entry& map) {
        if (wanted.Matches(map)) ++found;
    });
    if (!header) {
        std::fprintf(stderr, "bench_search: the search file was not read\n");
        std::exit(1);
    }
    return found;
}

// The least code: each line lowercased and searched, nothing checked.
std::size_t PlainSearch(const std::string& path, const std::string& text) {
    std::ifstream file(path);
    std::size_t found = 0;
    for (std::string line; std::getline(file, line);) {
        if (map_index::AsciiFolded(line).find(text) != std::string::npos) ++found;
    }
    return found;
}

double Milliseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string MakeSearchFile(const fs::path& dir, int maps, double* streamMs) {
    const std::string index = IndexOf(maps);
    const std::string path = (dir / ("copy-" + std::to_string(maps))).string();
    bool given = false;
    const auto start = Clock::now();
    const map_index::SearchFileResult made =
        map_index::WriteSearchFile(path, {"http://127.0.0.1/maps/", "\"etag\"", std::time(nullptr), {}},
                                   [&](const char*& data, std::size_t& size) {
                                       if (given) return false;
                                       given = true;
                                       data = index.data();
                                       size = index.size();
                                       return true;
                                   });
    if (streamMs) *streamMs = Milliseconds(start);
    if (!made.ok || made.mapCount != static_cast<std::uint64_t>(maps)) {
        std::fprintf(stderr, "bench_search: %s\n", made.problem.c_str());
        std::exit(1);
    }
    std::printf("index of %d maps: %.1f MiB; its search file %.1f MiB\n", maps, index.size() / 1048576.0,
                fs::file_size(path) / 1048576.0);
    return path;
}

// This process's peak resident memory, in KiB (VmHWM: of this program's memory since it started,
// unlike getrusage, which keeps a parent's across fork and exec).
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// The peak memory of a process of this program that only searches the file, in KiB.
long SearchOnlyPeakKiB(const char* self, const std::string& path, const std::string& text) {
    const std::string command = std::string(self) + " --search-only " + path + " '" + text + "'";
    FILE* pipe = popen(command.c_str(), "r");
    long kib = -1;
    if (!pipe || std::fscanf(pipe, "%ld", &kib) != 1 || pclose(pipe) != 0) {
        std::fprintf(stderr, "bench_search: the searching process failed\n");
        std::exit(1);
    }
    return kib;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--search-only") {
        if (LibrarySearch(argv[2], argv[3]) != 1) return 1;
        std::printf("%ld\n", PeakKiB());
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--write-index") {
        std::ofstream out(argv[2], std::ios::binary);
        out << IndexOf(argc > 3 ? std::atoi(argv[3]) : 100000);
        out.close();
        return out ? 0 : 1;
    }
    const int maps = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    const fs::path dir = fs::temp_directory_path() / ("bench-search-" + std::to_string(getpid()));
    fs::create_directories(dir);

    double streamMs = 0;
    const std::string path = MakeSearchFile(dir, maps, &streamMs);
    const std::string text = "number " + std::to_string(maps - 1) + ",";  // one map holds it
    std::vector<double> library, plain;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        const std::size_t found = LibrarySearch(path, text);
        library.push_back(Milliseconds(start));
        start = Clock::now();
        const std::size_t baseline = PlainSearch(path, text);
        plain.push_back(Milliseconds(start));
        if (found != 1 || baseline != 1) {
            std::fprintf(stderr, "bench_search: found %zu and %zu maps, not 1\n", found, baseline);
            return 1;
        }
    }
    const double ms = bench::Median(library), base = bench::Median(plain);
    std::printf(
        "search in %d maps: %.1f ms against %.1f ms for a plain getline loop: %.2f (goal: within 200 ms)\n",
        maps, ms, base, ms / base);
    std::printf("a new index read as a stream into the search file: %.1f ms\n", streamMs);

    const std::string small = MakeSearchFile(dir, maps / 10, nullptr);
    const long smallKiB = SearchOnlyPeakKiB(argv[0], small, "number " + std::to_string(maps / 10 - 1) + ",");
    const long largeKiB = SearchOnlyPeakKiB(argv[0], path, text);
    std::printf("peak memory of a search: %ld KiB for %d maps, %ld KiB for %d maps\n", smallKiB, maps / 10,
                largeKiB, maps);
    fs::remove_all(dir);
    return 0;
}
