// The catalogue: the entries of the map folder, each a base name and, when known, a title.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "maplib/names/map_names.h"

struct MapScan {
    std::vector<MapEntry> m_entries;  // folder order, or the one placeholder "No map files :-("
    // For each entry the base name of its files as the folder lists it: the .ini file's name
    // without its last four characters. Empty for the placeholder.
    std::vector<std::string> m_fileBases;
    bool m_bNoMaps = false;  // the folder yielded no file at all
};

class MapCatalog {
public:
    static constexpr const char* kNoMapFiles = "No map files :-(";
    static constexpr std::size_t kTitleLimit = 4096;            // longer titles are cut
    static constexpr std::size_t kReadLimit = 4 * 1024 * 1024;  // "Name=" is looked for this far

    // Scans the folder. Each entry is handed to onEntry with its file base as soon as its file is
    // done, so a caller keeps what came before a read error (FileReadError, which ends the scan at
    // that file).
    static MapScan Scan(
        const std::string& mapDir,
        const std::function<void(const MapEntry& entry, const std::string& fileBase)>& onEntry = {});
    // The first line holding "Name=", without its first five characters, cut to kTitleLimit
    // characters; nothing when no such line starts and ends within the first kReadLimit bytes.
    // Reads with bounded memory whatever the file holds.
    static std::optional<std::string> ReadTitle(const std::string& path);
};
