// Listing the map folder through the catalogue, and the user's forms of each map's texts.
#include "cli/map_list.h"

#include "cli/progress.h"
#include "cli/text_codec.h"
#include "maplib/platform/system_error.h"

namespace {

// The length of the base-name part of an entry made from this file base.
std::size_t BaseNameLength(const std::string& fileBase) {
    // The size is also the place in the entry where the title's separator begins, if there is a
    // title.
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
    // One object is reused for all maps, so a callback that keeps a map must copy it, as ListMaps
    // does.
    ListedMap map;
    const auto onEntry = [&](const MapEntry& entry, const std::string& fileBase) {
        map.entry = entry;
        map.fileBase = fileBase;
        const std::size_t baseLength = BaseNameLength(fileBase);
        // Without this, a map with no title would carry the title of the one before it.
        map.title.reset();
        // An entry longer than its base part has a title: with a base part of 8 bytes and a
        // separator of 3, it starts at byte 11.
        if (entry.size() > baseLength) map.title = entry.substr(baseLength + separator);
        onMap(map);
        progress.Update(++count);
    };
    try {
        MapCatalog::Scan(mapDir, onEntry);
    } catch (const FileReadError& error) {
        // Maps handed over before the error stay with the caller.
        return error.what();
    }
    return {};
}

MapListing ListMaps(const std::string& mapDir) {
    MapListing listing;
    listing.readError = ForEachMap(mapDir, [&](const ListedMap& map) { listing.maps.push_back(map); });
    return listing;
}
