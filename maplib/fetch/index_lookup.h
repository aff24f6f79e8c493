// Finding a map in an index on the web: the index downloaded (at most its size limit) and read as
// a stream, keeping only the maps the player's text names.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "maplib/index/map_index.h"

namespace fetch {

// Where an index and its files are: a URL ending in a slash names the folder (its index.json),
// any other the index file itself, whose folder then holds files/.
struct IndexLocation {
    std::string indexUrl;
    std::string baseUrl;  // ends in a slash
};
// Nothing when the URL is not an http or https URL of printable ASCII.
std::optional<IndexLocation> LocateIndex(const std::string& url);

struct IndexLookup {
    bool ok = false;
    std::string problem;                 // the index could not be had or read
    std::vector<map_index::Entry> maps;  // the maps the text names (at most kMatchLimit kept)
    std::size_t matchCount = 0;          // how many it names
    std::vector<std::string> places;     // where the files are: the index's folder, then its mirrors
};
constexpr std::size_t kMatchLimit = 10;

// How the text names a map: by its file base name or else its code, or only by its code.
enum class Naming { NameOrCode, CodeOnly };

// The maps whose file base name is the text in any letter case; when none is (or with CodeOnly),
// and the text is a map code in its form with the dash, the maps of that code.
IndexLookup LookUp(const IndexLocation& location, const std::string& wanted,
                   Naming naming = Naming::NameOrCode);

// The same over the cached copies of sources (pairs of a source's URL and its search file), names
// first in all of them, then codes. A copy that cannot be read is its source's problem: the
// lookup fails naming it.
IndexLookup LookUpInCopies(const std::vector<std::pair<std::string, std::string>>& copies,
                           const std::string& wanted, Naming naming = Naming::NameOrCode);

}  // namespace fetch
