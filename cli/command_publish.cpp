// publish MAPDIR OUTDIR: the maps of a folder as a static index that any web server can host:
// OUTDIR/index.json and every file once under OUTDIR/files/, named by its SHA-256. Run again over a
// changed folder, it updates both.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/folder_path.h"
#include "cli/index_maps.h"
#include "maplib/index/publisher.h"
#include "maplib/platform/platform.h"

int RunPublish(const std::string& mapDirArgument, const std::string& outDir,
               const std::vector<std::string>& mirrors) {
    std::string error;
    const auto mapDir = AbsoluteFolder(mapDirArgument, error);
    if (!mapDir) return Report(kExitFailed, mapDirArgument + ": " + error);
    std::vector<map_index::PublishedMap> maps;
    const std::string readError = IndexMapsOf(*mapDir, maps);
    if (!readError.empty()) return Report(kExitFailed, readError);

    const map_index::PublishResult result = map_index::Publish(maps, outDir, mirrors);
    for (const std::string& refusal : result.refusals) Report(kExitRefused, refusal + "; it was left out");
    if (!result.ok) return Report(kExitFailed, result.problem);
    Tell("Published " + std::to_string(result.mapCount) + (result.mapCount == 1 ? " map" : " maps") + " in " +
         platform::JoinPath(outDir, "index.json") + " (" + std::to_string(result.filesAdded) +
         " files added, " + std::to_string(result.filesRemoved) + " removed)");
    return result.refusals.empty() ? kExitDone : kExitRefused;
}
