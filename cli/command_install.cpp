// install MAP: the map named by its file, its entry text or its title, put in the slot as the
// dialog's OK does.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/map_list.h"
#include "cli/map_lookup.h"
#include "cli/text_escape.h"
#include "maplib/slot/map_installer.h"

namespace {

std::string MapLines(const std::vector<ListedMap>& maps, const std::vector<std::size_t>& indices) {
    std::string lines;
    for (const std::size_t i : indices)
        lines += "\n  " + OneLine(maps[i].fileBase) + "    " + OneLine(maps[i].entry);
    return lines;
}

int RefuseLookup(const std::vector<ListedMap>& maps, const std::vector<std::size_t>& found,
                 const std::string& wanted) {
    if (!found.empty()) {
        return Report(kExitRefused, "\"" + OneLine(wanted) + "\" names " + std::to_string(found.size()) +
                                        " maps; name one by its file:" + MapLines(maps, found));
    }
    const std::vector<std::size_t> similar = SimilarMaps(maps, wanted);
    if (similar.empty()) {
        return Report(kExitRefused, "no map is named \"" + OneLine(wanted) + "\"; " + kProgramName +
                                        " list shows them all");
    }
    return Report(kExitRefused, "no map is named \"" + OneLine(wanted) +
                                    "\"; maps with names like it:" + MapLines(maps, similar));
}

}  // namespace

int RunInstall(const std::string& wanted) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::Both)) return *refused;
    const MapListing listing = ListMaps(folders.mapDir);
    if (!listing.readError.empty()) return Report(kExitFailed, listing.readError);
    const std::vector<std::size_t> found = FindMaps(listing.maps, wanted);
    if (found.size() != 1) return RefuseLookup(listing.maps, found, wanted);

    const ListedMap& map = listing.maps[found.front()];
    NoticeWaitForGameFolder(folders.exeDir);
    const InstallOutcome outcome = MapInstaller::Install({map.entry, map.fileBase}, store.LoadCurrentMap(),
                                                         false, folders.mapDir, folders.exeDir, store);
    switch (outcome.kind) {
    case InstallOutcome::Installed:
        if (!outcome.unsaved.empty()) return Report(kExitFailed, outcome.message);
        Tell(outcome.message);
        return kExitDone;
    case InstallOutcome::AlreadyInstalled:
        Tell(OneLine(map.entry) + " is in the slot already.");
        return kExitDone;
    case InstallOutcome::Busy: return Report(kExitBusy, outcome.message);
    case InstallOutcome::CopyFailed:
        return Report(kExitFailed, FailureText("could not install " + OneLine(map.fileBase), outcome.error));
    case InstallOutcome::NoSelection:
    case InstallOutcome::NoExeDir:
    case InstallOutcome::NoMaps: break;
    }
    return Report(kExitRefused, outcome.message);
}
