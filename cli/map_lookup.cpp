// Matching the player's text against file base names, entry texts and titles, in the user's text.
#include "cli/map_lookup.h"

#include <functional>

#include "maplib/names/map_names.h"

namespace {

// Finds maps by the player's text and returns their indices in the listing, in two strengths.
// FindMaps tries one kind of name after another through map_names::FindByName, while SimilarMaps
// uses Matching to collect the maps whose folded base name or title contains the text.
std::vector<std::size_t> Matching(const std::vector<ListedMap>& maps,
                                  const std::function<bool(const ListedMap&)>& matches) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        if (matches(maps[i])) found.push_back(i);
    }
    return found;
}

}  // namespace

std::vector<std::size_t> FindMaps(const std::vector<ListedMap>& maps, const std::string& wanted) {
    if (wanted.empty()) return {};  // the title of every map that has none
    // The order is the priority: the first kind with a match ends the search, so a map whose base
    // name matches hides another with that title.
    const std::function<std::string(const ListedMap&)> kinds[] = {
        [](const ListedMap& map) { return map.UserFileBase(); },
        [](const ListedMap& map) { return map.UserEntry(); },
        [](const ListedMap& map) { return map_names::BaseOfEntry(map.UserEntry()); },
        [](const ListedMap& map) { return map.UserTitle().value_or(""); },
    };
    for (const auto& kind : kinds) {
        std::vector<std::string> names;
        // One name per map, even an empty one, keeps the found positions equal to the map indices.
        for (const ListedMap& map : maps) names.push_back(kind(map));
        if (std::vector<std::size_t> found = map_names::FindByName(names, wanted); !found.empty())
            return found;
    }
    return {};
}

std::vector<std::size_t> SimilarMaps(const std::vector<ListedMap>& maps, const std::string& wanted) {
    const std::string lowerWanted = map_names::Folded(wanted);
    // An empty text is contained in every name and would match all maps.
    if (lowerWanted.empty()) return {};
    return Matching(maps, [&](const ListedMap& map) {
        return map_names::Folded(map.UserFileBase()).find(lowerWanted) != std::string::npos ||
               map_names::Folded(map.UserTitle().value_or("")).find(lowerWanted) != std::string::npos;
    });
}
