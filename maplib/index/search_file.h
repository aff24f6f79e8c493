// The compact local copy of an index that search reads: a few header lines, one line a map with
// its fields separated by tabs (no field can hold a tab or a line feed), and an end line. Reading it takes
// memory that does not grow with the index; a file that is not exactly of this layout, with every
// field passing the index's checks, is not taken for a copy.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "maplib/index/index_reader.h"

namespace map_index {

struct SearchHeader {
    std::string url;                   // the index's URL
    std::string etag;                  // as the server gave it; empty: none usable
    std::int64_t fetchedAt = 0;        // seconds since 1970 when the copy was made
    std::vector<std::string> mirrors;  // the index's mirrors
};

struct SearchFileResult {
    bool ok = false;
    std::string problem;  // the index's problem, or why the file could not be written
    std::uint64_t mapCount = 0;
};

// Reads the index from source and writes it as the search file at path, replacing it only when
// the index is read whole (through path.partial and a rename).
SearchFileResult WriteSearchFile(const std::string& path, SearchHeader header, const ByteSource& index);

// The header, handing each map to onEntry; nothing when the file is missing or not a search file
// of this layout (what was handed out is then not to be kept). With no onEntry only the first
// lines are read, and the header comes without its mirrors. What the file's reading throws
// passes through.
std::optional<SearchHeader> ReadSearchFile(const std::string& path, const EntryHandler& onEntry);

}  // namespace map_index
