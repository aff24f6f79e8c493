// The cached copies of the player's sources (map indexes on the web): one search file each in the
// map folder's hidden folder .pellorin-sources, beside the code cache, refreshed with a
// conditional request so that an unchanged index costs one small request.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "maplib/index/index_reader.h"

namespace fetch {

constexpr const char* kSourcesFolder = ".pellorin-sources";

// The search file of the source's URL in the map folder.
std::string SearchFilePath(const std::string& mapDir, const std::string& url);

struct Refresh {
    enum Kind { Fetched, Unchanged, Offline, Failed };
    Kind kind = Failed;
    std::string problem;         // Offline and Failed: why the index could not be had now
    std::string path;            // the search file, but when Failed
    std::int64_t fetchedAt = 0;  // when the copy was made (seconds since 1970)
    // Unchanged and Offline: every map of the copy was handed to onCopyEntry, which then needs
    // not read it again.
    bool copyHandedOut = false;
};

// Asks the source for its index, conditionally when a copy is there (read whole and checked
// first, each of its maps handed to onCopyEntry when given); a new index is read as a stream into
// a new search file. Offline: the index could not be had and the copy answers. The cancel flag,
// set by another thread, stops the request as the fetcher's does.
Refresh RefreshSource(const std::string& mapDir, const std::string& url, std::int64_t now,
                      const map_index::EntryHandler& onCopyEntry = {},
                      const std::atomic<bool>* cancel = nullptr);

}  // namespace fetch
