// bench_cli: `pellorin-cli list --json` over a folder of 10,000 maps, timed as a whole process
// from its start to its end, beside the least code that prints the same base names and titles
// (bench_cli_baseline). Both outputs are checked to tell the same maps before anything is timed.
// Usage: bench_cli [maps (10000)] [runs (15)]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

#include "bench/median.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A map folder of NAME.ini and NAME.bin pairs and a configuration folder whose settings point at
// it; removed at the end.
class Fixture {
public:
    explicit Fixture(int maps)
        : m_root(
              fs::temp_directory_path() /
              ("bench-cli-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
        fs::create_directories(m_root / "maps");
        fs::create_directories(m_root / "config" / "Taldrin");
        try {
            for (int i = 0; i < maps; ++i) WriteMap(i);
            Write(m_root / "config" / "Taldrin" / "PELLORIN.ini", "[TaldrinMap]\nMapDir=" + MapDir() + "\n");
        } catch (...) {
            Remove();
            throw;
        }
    }
    ~Fixture() { Remove(); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    std::string MapDir() const { return (m_root / "maps").string(); }
    std::string ConfigDir() const { return (m_root / "config").string(); }

private:
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
    void WriteMap(int i) const {
        const std::string base = "map" + std::to_string(100000 + i).substr(1);
        Write(m_root / "maps" / (base + ".ini"),
              "[Basic]\r\nAuthor=Bench\r\nName=Benchmark map number " + std::to_string(i) +
                  "\r\nPlayers=4\r\nSize=128x128\r\n\r\n[Waypoints]\r\nW1=10,20\r\n");
        Write(m_root / "maps" / (base + ".bin"), std::string(64, static_cast<char>(i)));
    }
    void Remove() const {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    fs::path m_root;
};

struct Run {
    double milliseconds;
    std::string out;
};

// Runs the program to its end with stdout in a pipe that is read as it comes, as a script reads it.
Run RunProgram(std::vector<std::string> command) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(&part[0]);
    argv.push_back(nullptr);
    Run run{0, {}};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) throw std::runtime_error("cannot start " + command.front());
    char buffer[1 << 16];
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        run.out.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(command.front() + " failed");
    return run;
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
        const Fixture fixture(maps);
        setenv("XDG_CONFIG_HOME", fixture.ConfigDir().c_str(), 1);
        const std::vector<std::string> cli = {PELLORIN_CLI, "list", "--json"};
        const std::vector<std::string> baseline = {BENCH_CLI_BASELINE, fixture.MapDir()};

        // Warm the caches, and check that both tell the same maps in the same order.
        const Maps told = FromJson(RunProgram(cli).out);
        if (told != FromBaseline(RunProgram(baseline).out) || told.size() != static_cast<std::size_t>(maps)) {
            std::fprintf(stderr, "bench_cli: the two programs tell different maps\n");
            return 1;
        }
        std::vector<double> cliTimes, baselineTimes;
        for (int i = 0; i < runs; ++i) {  // alternating, so that both meet the same machine
            cliTimes.push_back(RunProgram(cli).milliseconds);
            baselineTimes.push_back(RunProgram(baseline).milliseconds);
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
