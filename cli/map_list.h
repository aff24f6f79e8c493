// The maps of the map folder as the dialog lists them, each with its files' base name and title.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "maplib/map_catalog.h"

struct ListedMap {
    MapEntry entry;                    // as the dialog shows it (code page bytes)
    std::string fileBase;              // the files' base name, as the folder lists it
    std::optional<std::string> title;  // the "Name=" line's text, code page bytes

    // The same in the user's text (see text_codec.h).
    std::string UserEntry() const;
    std::string UserFileBase() const;
    std::optional<std::string> UserTitle() const;
};

struct MapListing {
    std::vector<ListedMap> maps;  // folder order; empty when the folder has no map file
    std::string readError;        // a map file that could not be read ended the listing early
};

// Scans the folder, handing over each map as soon as its file is done and, when showProgress,
// showing progress on a terminal. The read error that ended the listing early, or the empty text.
std::string ForEachMap(const std::string& mapDir, const std::function<void(const ListedMap&)>& onMap,
                       bool showProgress = true);
// The same, kept.
MapListing ListMaps(const std::string& mapDir);
// The map whose files' base name is exactly the text, as the listing would give it, found without
// listing the folder; nothing when no map has that base name, when several may have it, when it is
// left out of the list, or when its .ini cannot be read (a listing then tells why).
std::optional<ListedMap> MapOfFileBase(const std::string& mapDir, const std::string& userText);
