// Finding the map the player names on the command line.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/map_list.h"
#include "maplib/platform/sha256.h"

// The maps that the text names, in this order of preference, the first kind that names any
// deciding: the files' base name exactly, the base name in any letter case, the entry text
// exactly, the title exactly. One index: that map; several: ambiguous; none: unknown.
std::vector<std::size_t> FindMaps(const std::vector<ListedMap>& maps, const std::string& wanted);

// The maps whose code (codes::CodeOf) is the code, their fingerprints asked of fingerprintOf
// (nothing for a map that has none).
std::vector<std::size_t> FindMapsByCode(
    const std::vector<ListedMap>& maps, const std::string& code,
    const std::function<std::optional<platform::Sha256Digest>(const ListedMap&)>& fingerprintOf);

// Maps whose base name or title holds the text in any letter case, offered when nothing matched.
std::vector<std::size_t> SimilarMaps(const std::vector<ListedMap>& maps, const std::string& wanted);
