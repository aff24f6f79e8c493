// Writes an index in the layout the reader takes: schema first, one map a line.
#pragma once
#include <string>
#include <vector>

#include "maplib/index/map_index.h"

namespace map_index {

// The text of index.json. The entries' fields must pass the reader's checks.
std::string IndexText(const std::vector<Entry>& entries, const std::vector<std::string>& mirrors);

}  // namespace map_index
