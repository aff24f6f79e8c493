// Publishing maps as a static index: OUTDIR/index.json, and every file once under OUTDIR/files/,
// named by its SHA-256. Publishing again over a changed folder updates both.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace map_index {

struct PublishedMap {
    std::string iniPath, binPath;
    std::string name, title;  // UTF-8, as the index holds them
};

struct PublishResult {
    bool ok = false;
    std::string problem;                // what stopped it; index.json is then as it was
    std::vector<std::string> refusals;  // the maps left out, one message each (names the map)
    std::size_t mapCount = 0;           // the maps in the index written
    std::size_t filesAdded = 0, filesRemoved = 0;
};

PublishResult Publish(const std::vector<PublishedMap>& maps, const std::string& outDir,
                      const std::vector<std::string>& mirrors);

}  // namespace map_index
