// What search looks for in the sources' maps: a text held by a map's base name or title, with A to
// Z in any letter case, or by its code.
#pragma once
#include <string>

#include "maplib/index/map_index.h"

namespace map_index {

class SearchText {
public:
    // text: UTF-8.
    explicit SearchText(const std::string& text);

    bool Matches(const Entry& map) const;

private:
    std::string m_folded;  // A to Z folded to a to z, for names and titles
    std::string m_upper;   // a to z as A to Z, for codes
};

}  // namespace map_index
