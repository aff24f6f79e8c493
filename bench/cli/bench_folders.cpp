/*
 * A BenchFolders object makes a fresh folder tree under the temporary directory and redirects the
 * program's settings before any command is run. WriteMap fills the map folder, WriteSettings runs
 * the program once to store the folders, and Cli builds the command lines that use them. The
 * destructor drops the settings first, then the tree.
 */
#include "bench/cli/bench_folders.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "bench/cli/bench_process.h"
#include "maplib/names/slot_names.h"

namespace fs = std::filesystem;

namespace bench {

BenchFolders::BenchFolders(const std::string& label)
    : m_root(fs::temp_directory_path() /
             ("bench-" + label + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    for (const char* part : {"maps", "game", "config"}) fs::create_directories(m_root / part);
    UseBenchSettings(m_root / "config");
}

BenchFolders::~BenchFolders() {
    ForgetBenchSettings();
    Remove();
}

const char kBenchProfile[] = "PELLORINBENCH";

std::vector<std::string> BenchFolders::Cli(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {PELLORIN_CLI, "--profile", kBenchProfile};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::string BenchFolders::SlotFile(const char* extension) const {
    return (m_root / "game" / (std::string(slot_names::kSlotName) + extension)).string();
}

std::string BenchFolders::MapName(int i) {
    char name[16];
    // The remainder keeps the name at nine characters, so it fits the buffer: 1000001 gives
    // map000001 again.
    std::snprintf(name, sizeof name, "map%06d", i % 1000000);
    return name;
}

std::string BenchFolders::MapIni(int i) {
    return "[Basic]\r\nAuthor=Bench\r\nName=Benchmark map number " + MapName(i) +
           "\r\nPlayers=4\r\nSize=128x128\r\n\r\n[Waypoints]\r\nW1=10,20\r\n";
}

void BenchFolders::WriteMap(int i, std::size_t binSize) const {
    std::string bin(binSize, '\0');
    // The bytes depend only on i and binSize, so repeated runs measure the same data while
    // different maps get different contents.
    std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(i);
    for (char& byte : bin) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    WriteFile(MapFile(MapName(i) + ".ini"), MapIni(i));
    WriteFile(MapFile(MapName(i) + ".bin"), bin);
}

void BenchFolders::WriteFile(const std::string& path, const std::string& bytes) const {
    // Binary mode keeps the "\r\n" of MapIni as written; text mode on Windows would add another
    // "\r".
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

void BenchFolders::WriteSettings() const {
    RunProcess(Cli({"config", "--maps", MapDir(), "--game", GameDir()}));
}

void BenchFolders::Remove() const {
    std::error_code ignored;
    // The error code form is used because this runs in the destructor, where an exception would
    // end the program.
    fs::remove_all(m_root, ignored);
}

}  // namespace bench
