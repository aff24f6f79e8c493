// Matching the player's text against file base names, entry texts and titles, in the user's text.
#include "cli/map_lookup.h"

#include <functional>

#include "maplib/names/map_names.h"

namespace {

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
    std::vector<std::string> bases;
    for (const ListedMap& map : maps) bases.push_back(map.UserFileBase());
    if (std::vector<std::size_t> found = map_names::FindByName(bases, wanted); !found.empty()) return found;
    const std::function<bool(const ListedMap&)> kinds[] = {
        [&](const ListedMap& map) { return map.UserEntry() == wanted; },
        [&](const ListedMap& map) { return map.UserTitle() == wanted; },
    };
    for (const auto& kind : kinds) {
        std::vector<std::size_t> found = Matching(maps, kind);
        if (!found.empty()) return found;
    }
    return {};
}

std::vector<std::size_t> SimilarMaps(const std::vector<ListedMap>& maps, const std::string& wanted) {
    const std::string lowerWanted = map_names::Folded(wanted);
    if (lowerWanted.empty()) return {};
    return Matching(maps, [&](const ListedMap& map) {
        return map_names::Folded(map.UserFileBase()).find(lowerWanted) != std::string::npos ||
               map_names::Folded(map.UserTitle().value_or("")).find(lowerWanted) != std::string::npos;
    });
}
