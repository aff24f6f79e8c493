// The catalogue: the entries of the map folder, each a base name and, when known, a title.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Display text of one map: lower-case base name, then "  :  " and the title when there is one.
using MapEntry = std::string;

struct MapScan {
    std::vector<MapEntry> m_entries;  // folder order, or the one placeholder "No map files :-("
    bool m_bNoMaps = false;           // the folder yielded no file at all
};

class MapCatalog {
public:
    static constexpr const char* kNoMapFiles = "No map files :-(";
    static constexpr const char* kTitleSeparator = "  :  ";

    // Scans the folder. Each entry is handed to onEntry as soon as its file is done, so a caller
    // keeps what came before a read error (FileReadError, which ends the scan at that file).
    static MapScan Scan(const std::string& mapDir, const std::function<void(const MapEntry&)>& onEntry = {});
    static std::string BaseName(const std::string& fileName);
    static std::optional<std::string> ReadTitle(const std::string& path);
};
