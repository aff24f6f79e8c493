// The folders of a command-line benchmark: a map folder, a game folder with its slot, and a
// configuration folder whose settings point at both; removed at the end.
#pragma once
#include <filesystem>
#include <string>

namespace bench {

class BenchFolders {
public:
    // Makes the folders and points XDG_CONFIG_HOME at the configuration.
    explicit BenchFolders(const std::string& label);
    ~BenchFolders();
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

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
    // Settings of the map folder and the game folder, with nothing installed.
    void WriteSettings() const;

private:
    void Remove() const;
    std::filesystem::path m_root;
};

}  // namespace bench
