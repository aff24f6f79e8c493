// The one map that the player names on the command line: by its name first (map_lookup.h), then,
// when the text is a map code ("XXXXX-XXXXX"), by its code; or by its code only (--code).
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "cli/map_list.h"

struct MapChoice {
    std::optional<std::size_t> index;  // the map, in the listing
    int exitCode = 0;                  // without one: the refusal's exit code, already reported
};

// The refusal of a text given as a map code that is none (bad usage); its exit code.
int RefuseNoCode(const std::string& wanted);

MapChoice ChooseMap(const MapListing& listing, const std::string& mapDir, const std::string& wanted,
                    bool codeOnly);
