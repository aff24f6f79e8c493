// Matching the sources' maps against a search's text.
#include "maplib/index/search_text.h"

#include "maplib/index/index_reader.h"

namespace map_index {

// m_upper is copied from m_folded, so m_folded must stay declared first in the class.
SearchText::SearchText(const std::string& text) : m_folded(AsciiFolded(text)), m_upper(m_folded) {
    for (char& c : m_upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// An empty text matches every map. The code is compared unfolded, so its letters match only in
// upper case.
bool SearchText::Matches(const Entry& map) const {
    return AsciiFolded(map.name).find(m_folded) != std::string::npos ||
           AsciiFolded(map.title).find(m_folded) != std::string::npos ||
           map.code.find(m_upper) != std::string::npos;
}

}  // namespace map_index
