// A map folder of the maps that a benchmark writes and a configuration folder whose settings
// point at it, for benchmarks that run pellorin-cli (XDG_CONFIG_HOME=ConfigDir()); removed at
// the end.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace bench {

class CliMapFolder {
public:
    // Called for each map number; writes that map's files into MapDir().
    using MapWriter = std::function<void(const std::filesystem::path& mapDir, int number)>;

    CliMapFolder(const std::string& name, int maps, const MapWriter& writeMap)
        : m_root(std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
        std::filesystem::create_directories(m_root / "maps");
        std::filesystem::create_directories(m_root / "config" / "Taldrin");
        try {
            for (int i = 0; i < maps; ++i) writeMap(m_root / "maps", i);
            Write(m_root / "config" / "Taldrin" / "PELLORIN.ini", "[TaldrinMap]\nMapDir=" + MapDir() + "\n");
        } catch (...) {
            Remove();
            throw;
        }
    }
    ~CliMapFolder() { Remove(); }
    CliMapFolder(const CliMapFolder&) = delete;
    CliMapFolder& operator=(const CliMapFolder&) = delete;

    std::string MapDir() const { return (m_root / "maps").string(); }
    std::string ConfigDir() const { return (m_root / "config").string(); }

    // The base name of map number i: map0000, map0001, ...
    static std::string BaseName(int i) { return "map" + std::to_string(100000 + i).substr(1); }
    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }

private:
    void Remove() const {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::filesystem::path m_root;
};

}  // namespace bench
