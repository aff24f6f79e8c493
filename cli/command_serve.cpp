// serve [--bind ADDR] [--port N]: the map folder as a live index, in the layout publish writes,
// so that a friend can get its maps with get --from URL. index.json is made again from the folder
// at each request for it (a map is read again only when its files' stamps changed); a file is sent
// only by its SHA-256 in that index, and only while it is as it was listed.
#include <cstdio>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/http_server.h"
#include "cli/index_maps.h"
#include "maplib/serve/folder_index.h"

int RunServe(const std::string& address, std::uint16_t port) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;

    serve::FolderIndex folderIndex;
    std::shared_ptr<const serve::ServedIndex> last;
    // The folder listed again; when it cannot be, the index stays as it was.
    const auto refresh = [&]() -> bool {
        std::vector<map_index::PublishedMap> maps;
        const std::string readError = IndexMapsOf(folders.mapDir, maps, false);
        if (!readError.empty()) {
            Report(kExitFailed, readError);
            return false;
        }
        const serve::FolderIndex::Made made = folderIndex.Refresh(maps);
        for (const std::string& refusal : made.newRefusals)
            Report(kExitRefused, refusal + "; it is left out");
        last = made.index;
        return true;
    };
    if (!refresh()) return kExitFailed;
    const IndexOf indexOf = [&](bool fresh) {
        if (fresh) refresh();
        return last;
    };
    return ServeHttp(address, port, indexOf, [&](const std::string& url) {
        Say(url);
        std::fflush(stdout);
        Tell("Serving the maps of " + folders.mapDir + " (" + std::to_string(last->files.size()) +
             " files) until Ctrl+C; a friend gets one with: " + kProgramName + " get --from " + url +
             " CODE");
        std::fflush(stdout);
    });
}
