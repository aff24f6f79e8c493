// The maps of a map folder as an index lists them: their files, base names and titles in UTF-8.
#pragma once
#include <string>
#include <vector>

#include "maplib/index/publisher.h"

// The maps of the folder, in folder order; the read error that ended the listing early, or the
// empty text.
std::string IndexMapsOf(const std::string& mapDir, std::vector<map_index::PublishedMap>& maps,
                        bool showProgress = true);
