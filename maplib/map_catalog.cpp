// The catalogue: one entry per .ini file of the map folder, its base name and the title it carries.
#include "maplib/map_catalog.h"

#include "maplib/platform.h"

namespace {

const std::size_t kBaseNameLimit = 15;
const char kTitleKey[] = "Name=";
const std::size_t kTitleCut = 5;  // the title is its line without the first five characters
const char kSkippedPrefix[] = "e1l1";

}  // namespace

MapScan MapCatalog::Scan(const std::string& mapDir, const std::function<void(const MapEntry&)>& onEntry) {
    MapScan scan;
    platform::FolderListing listing(mapDir, ".ini");
    std::string name;
    if (!listing.Next(name)) {
        scan.m_entries.push_back(kNoMapFiles);
        scan.m_bNoMaps = true;
        return scan;
    }
    do {
        MapEntry entry = BaseName(name);
        if (const auto title = ReadTitle(platform::JoinPath(mapDir, name))) {
            entry += kTitleSeparator;
            entry += *title;
        }
        if (entry.compare(0, sizeof kSkippedPrefix - 1, kSkippedPrefix) == 0) continue;
        if (onEntry) onEntry(entry);
        scan.m_entries.push_back(std::move(entry));
    } while (listing.Next(name));
    return scan;
}

std::string MapCatalog::BaseName(const std::string& fileName) {
    std::string base = fileName.substr(0, kBaseNameLimit);
    const std::size_t dot = base.find('.', 1);
    if (dot != std::string::npos) base.resize(dot);
    platform::LowerCase(base);
    return base;
}

std::optional<std::string> MapCatalog::ReadTitle(const std::string& path) {
    platform::TextFile file;
    if (!file.Open(path)) return std::nullopt;
    std::string line;
    while (file.ReadLine(line)) {
        if (line.find(kTitleKey) != std::string::npos) return line.substr(kTitleCut);
    }
    return std::nullopt;
}
