// Finding a map by its code in the player's sources: each source refreshed, then the code looked
// up in their copies; what each source that did not give the map said is kept for the player.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "maplib/index/map_index.h"

namespace fetch {

struct SourceFind {
    bool ok = false;         // exactly one map of the code: map and places
    bool cancelled = false;  // the cancel flag stopped it
    map_index::Entry map;
    std::vector<std::string> places;  // where its files are: the index's folder, then its mirrors
    std::string problem;              // why no map was found
    std::vector<std::string> tried;   // each source that could not be read or lists no such map, with why
};

// code: a map code as codes::ParseCode gives it. The cancel flag may be null.
SourceFind FindInSources(const std::string& mapDir, const std::vector<std::string>& sources,
                         const std::string& code, std::int64_t now, const std::atomic<bool>* cancel);

}  // namespace fetch
