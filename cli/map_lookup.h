// Finding the map the player names on the command line.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "cli/map_list.h"

// The maps that the text names, in this order of preference, the first kind that names any
// deciding: the files' base name, the entry text as list shows it, the entry's name part before
// its title (the base name as the list cuts it), the title; each exactly, else in any letter case.
// One index: that map; several: ambiguous; none: unknown.
std::vector<std::size_t> FindMaps(const std::vector<ListedMap>& maps, const std::string& wanted);

// Maps whose base name or title holds the text in any letter case, offered when nothing matched.
std::vector<std::size_t> SimilarMaps(const std::vector<ListedMap>& maps, const std::string& wanted);
