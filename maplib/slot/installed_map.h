// What identifies the map in the slot, kept beside Current Map so that "already installed" means
// the same file with the same bytes, not only the same entry text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "maplib/names/map_names.h"

// The map's file base name and the size and write time of its two files.
struct InstalledMap {
    std::string fileBase;
    std::uint64_t iniSize = 0, binSize = 0;
    std::int64_t iniWriteTime = 0, binWriteTime = 0;  // platform ticks, compared only for equality
    MapEntry entry;                                   // the Current Map text it was written with

    std::string Serialize() const;  // one line of text
    static std::optional<InstalledMap> Parse(const std::string& text);
};
