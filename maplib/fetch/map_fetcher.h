// Getting one map of an index into the map folder: each file downloaded into a staging folder in
// the map folder from the first place that gives the right bytes, never more bytes than the index
// declares; the pair's fingerprint computed from the bytes and compared with the index's; then
// imported through the importer.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "maplib/import/map_importer.h"
#include "maplib/index/map_index.h"

namespace fetch {

// The hidden folder of the map folder that holds downloads until they are checked.
constexpr const char* kStagingFolder = ".pellorin-get";
// No byte for this long from a place: the next place is tried.
constexpr unsigned kStallSeconds = 30;

struct FetchResult {
    bool ok = false;
    bool cancelled = false;          // the cancel flag stopped it before the import
    std::vector<std::string> tried;  // each place that failed, with why: "URL: reason"
    std::string problem;             // why the map is not in the map folder
    MapImporter::Result import;      // what the importer did (ok: the map is imported, or kept)
};

// Bytes of the map's files received so far, of the total the index declares.
using FetchProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

struct FetchOptions {
    unsigned stallSeconds = kStallSeconds;
    FetchProgress progress;
    // Set by another thread: the download stops within a moment, and the staging folder goes.
    const std::atomic<bool>* cancel = nullptr;
};

FetchResult FetchMap(const map_index::Entry& map, const std::vector<std::string>& places,
                     const std::string& mapDir, const MapImporter::ReplaceQuestion& askReplace,
                     const FetchOptions& options = {});

}  // namespace fetch
