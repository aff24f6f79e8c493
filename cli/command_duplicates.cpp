// duplicates: the maps whose files hold the same bytes under other names, in groups of the same
// fingerprint (the whole SHA-256, not only the code), a blank line between groups.
#include <map>
#include <vector>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/map_codes.h"
#include "cli/map_list.h"
#include "cli/text_escape.h"
#include "maplib/codes/map_code.h"

int RunDuplicates() {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;
    const MapListing listing = ListMaps(folders.mapDir);
    MapCodes mapCodes(folders.mapDir, true);
    // Groups in the folder's order of their first map.
    std::map<platform::Sha256Digest, std::vector<std::size_t>> groups;
    std::vector<platform::Sha256Digest> order;
    for (std::size_t i = 0; i < listing.maps.size(); ++i) {
        const std::optional<platform::Sha256Digest> fingerprint = mapCodes.Of(listing.maps[i].fileBase);
        if (!fingerprint) continue;
        std::vector<std::size_t>& group = groups[*fingerprint];
        if (group.empty()) order.push_back(*fingerprint);
        group.push_back(i);
    }
    mapCodes.Keep(listing.readError.empty());
    std::size_t shown = 0;
    for (const platform::Sha256Digest& fingerprint : order) {
        const std::vector<std::size_t>& group = groups[fingerprint];
        if (group.size() < 2) continue;
        std::string lines = shown++ == 0 ? "" : "\n";
        for (const std::size_t i : group)
            lines += codes::CodeOf(fingerprint) + "  " + OneLine(listing.maps[i].entry) + "\n";
        WriteText(Stream::Out, lines);
    }
    if (!listing.readError.empty()) return Report(kExitFailed, listing.readError);
    if (shown == 0 && !mapCodes.AnyUnreadable() && !IsQuiet())
        WriteText(Stream::Err, "No two maps hold the same files.\n");
    return mapCodes.AnyUnreadable() ? kExitFailed : kExitDone;
}
