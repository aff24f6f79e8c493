// The catalogue: one entry per .ini file of the map folder, its base name and the title it carries.
#include "maplib/map_catalog.h"

#include "maplib/map_title.h"
#include "maplib/platform/platform.h"

bool MapCatalog::ForEach(const std::string& mapDir, const OnEntry& onEntry) {
    platform::FolderListing listing(mapDir, map_names::kIniExtension);
    bool any = false;
    for (std::string name; listing.Next(name);) {
        any = true;
        const MapEntry entry = map_names::EntryOf(name, ReadTitle(platform::JoinPath(mapDir, name)));
        if (!map_names::IsHidden(name)) onEntry(entry, map_names::FileBaseOf(name));
    }
    return any;
}

MapScan MapCatalog::Scan(const std::string& mapDir, const OnEntry& onEntry) {
    MapScan scan;
    const bool any = ForEach(mapDir, [&](const MapEntry& entry, const std::string& fileBase) {
        if (onEntry) onEntry(entry, fileBase);
        scan.m_entries.push_back(entry);
        scan.m_fileBases.push_back(fileBase);
    });
    if (!any) {
        scan.m_entries.push_back(kNoMapFiles);
        scan.m_bNoMaps = true;
    }
    return scan;
}

std::optional<std::string> MapCatalog::ReadTitle(const std::string& path) {
    platform::TextFile file;
    if (!file.Open(path)) return std::nullopt;
    TitleReader reader;
    const char* data = nullptr;
    std::size_t size = 0;
    while (!reader.Done() && file.Read(data, size)) reader.Take(data, size);
    return reader.Title();
}
