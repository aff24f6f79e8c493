// Listing the map folder through the catalogue, and the user's forms of each map's texts.
#include "cli/map_list.h"

#include "cli/progress.h"
#include "cli/text_codec.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"

namespace {

// The length of the base-name part of an entry made from this file base.
std::size_t BaseNameLength(const std::string& fileBase) {
    return map_names::ListedBase(fileBase + map_names::kIniExtension).size();
}

}  // namespace

std::string ListedMap::UserEntry() const { return UserText(entry); }

std::string ListedMap::UserFileBase() const { return UserText(fileBase); }

std::optional<std::string> ListedMap::UserTitle() const {
    if (!title) return std::nullopt;
    return UserText(*title);
}

std::string ForEachMap(const std::string& mapDir, const std::function<void(const ListedMap&)>& onMap,
                       bool showProgress) {
    Progress progress("Listing maps", showProgress);
    std::size_t count = 0;
    const std::size_t separator = std::char_traits<char>::length(map_names::kTitleSeparator);
    ListedMap map;
    const auto onEntry = [&](const MapEntry& entry, const std::string& fileBase) {
        map.entry = entry;
        map.fileBase = fileBase;
        const std::size_t baseLength = BaseNameLength(fileBase);
        map.title.reset();
        if (entry.size() > baseLength) map.title = entry.substr(baseLength + separator);
        onMap(map);
        progress.Update(++count);
    };
    try {
        MapCatalog::ForEach(mapDir, onEntry);
    } catch (const FileReadError& error) {
        return error.what();
    }
    return {};
}

std::optional<ListedMap> MapOfFileBase(const std::string& mapDir, const std::string& userText) {
    if (userText.empty()) return std::nullopt;  // names no map
    std::optional<std::string> iniName;
    for (const std::string& fileBase : FileNamesOfUserText(userText)) {
        const auto found = map_names::IniFileOfBase(mapDir, fileBase);
        if (!found) continue;
        if (iniName) return std::nullopt;  // two files show as the text
        iniName = found;
    }
    if (!iniName || map_names::IsHidden(*iniName)) return std::nullopt;
    ListedMap map;
    try {
        map.title = MapCatalog::ReadTitle(platform::JoinPath(mapDir, *iniName));
    } catch (const FileReadError&) {
        return std::nullopt;
    }
    map.entry = map_names::EntryOf(*iniName, map.title);
    map.fileBase = map_names::FileBaseOf(*iniName);
    return map;
}

MapListing ListMaps(const std::string& mapDir) {
    MapListing listing;
    listing.readError = ForEachMap(mapDir, [&](const ListedMap& map) { listing.maps.push_back(map); });
    return listing;
}
