// The folders of a command-line benchmark: a map folder and a game folder with its slot, and
// settings of a program name of the benchmark's own that point at both; removed at the end.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

class BenchFolders {
public:
    explicit BenchFolders(const std::string& label);
    ~BenchFolders();
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

    // pellorin-cli with the benchmark's settings, then the arguments.
    static std::vector<std::string> Cli(const std::vector<std::string>& arguments);

    std::string MapDir() const { return (m_root / "maps").string(); }
    std::string GameDir() const { return (m_root / "game").string(); }
    std::string MapFile(const std::string& name) const { return (m_root / "maps" / name).string(); }
    std::string SlotFile(const char* extension) const;

    // The base name of the i-th map: map000000, map000001, ...
    static std::string MapName(int i);
    // A map's .ini as maps carry it, with its title; the same size for every i below a million.
    static std::string MapIni(int i);
    // The i-th map, NAME.ini and NAME.bin, with binSize bytes of its own in its .bin.
    void WriteMap(int i, std::size_t binSize = 64) const;
    void WriteFile(const std::string& path, const std::string& bytes) const;
    // Sets the two folders with `pellorin-cli config`, nothing installed.
    void WriteSettings() const;

private:
    void Remove() const;
    std::filesystem::path m_root;
};

// Where the settings of the benchmark's program name live: natively in the configuration folder
// given (XDG_CONFIG_HOME), on Windows in the registry, whose key is removed at the end.
void UseBenchSettings(const std::filesystem::path& configDir);
void ForgetBenchSettings();
extern const char kBenchProfile[];

}  // namespace bench
