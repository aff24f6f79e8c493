// install MAP: the map named by its file, its entry text, its title or its code, put in the slot
// as the dialog's OK does.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/map_list.h"
#include "cli/map_choice.h"
#include "maplib/slot/map_installer.h"

int RunInstall(const std::string& wanted, bool byCode) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::Both)) return *refused;
    const MapListing listing = ListMaps(folders.mapDir);
    if (!listing.readError.empty()) return Report(kExitFailed, listing.readError);
    const MapChoice choice = ChooseMap(listing, folders.mapDir, wanted, byCode);
    if (!choice.index) return choice.exitCode;

    const ListedMap& map = listing.maps[*choice.index];
    const InstallOutcome outcome = MapInstaller::Install({map.entry, map.fileBase}, store.LoadCurrentMap(),
                                                         false, folders.mapDir, folders.exeDir, store);
    switch (outcome.kind) {
    case InstallOutcome::Installed:
        if (!outcome.unsaved.empty()) return Report(kExitFailed, outcome.message);
        Say(outcome.message);
        return kExitDone;
    case InstallOutcome::AlreadyInstalled:
        Say(map.UserEntry() + " is in the slot already.");
        return kExitDone;
    case InstallOutcome::Busy: return Report(kExitBusy, outcome.message);
    case InstallOutcome::CopyFailed: return Report(kExitFailed, outcome.message);
    case InstallOutcome::NoSelection:
    case InstallOutcome::NoExeDir:
    case InstallOutcome::NoMaps: break;
    }
    return Report(kExitRefused, outcome.message);
}
