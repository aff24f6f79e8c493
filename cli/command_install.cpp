// install MAP: the map named by its file, its entry text, its title or its code, put in the slot
// as the dialog's OK does.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/map_choice.h"
#include "cli/map_list.h"
#include "cli/text_escape.h"
#include "maplib/slot/map_installer.h"

// Turns the wanted text into one row of a fresh folder listing, hands that row and the stored
// current map to MapInstaller::Install, and maps the outcome to an exit code. Both folders must be
// set before the listing is made.
int RunInstall(const std::string& wanted, bool byCode) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::Both)) return *refused;
    const MapListing listing = ListMaps(folders.mapDir);
    // A listing that broke off is not searched, since the wanted map, or a second one that
    // matches, could be absent from it.
    if (!listing.readError.empty()) return Report(kExitFailed, listing.readError);
    const MapChoice choice = ChooseMap(listing, folders.mapDir, wanted, byCode);
    if (!choice.index) return choice.exitCode;

    const ListedMap& map = listing.maps[*choice.index];
    NoticeWaitForGameFolder(folders.exeDir);
    const InstallOutcome outcome = MapInstaller::Install({map.entry, map.fileBase}, store.LoadCurrentMap(),
                                                         false, folders.mapDir, folders.exeDir, store);
    switch (outcome.kind) {
    case InstallOutcome::Installed:
        // The map is in the slot at this point, yet a non-empty unsaved still ends in kExitFailed,
        // so a script does not take it for a full success.
        if (!outcome.unsaved.empty()) return Report(kExitFailed, outcome.message);
        Tell(outcome.message);
        return kExitDone;
    case InstallOutcome::AlreadyInstalled:
        Tell(OneLine(map.entry) + " is in the slot already.");
        return kExitDone;
    case InstallOutcome::Busy: return Report(kExitBusy, outcome.message);
    case InstallOutcome::CopyFailed:
        return Report(kExitFailed, FailureText("could not install " + OneLine(map.fileBase), outcome.error));
    // These leave the switch for the shared refusal below, which passes on the installer's own
    // message.
    case InstallOutcome::NoSelection:
    case InstallOutcome::NoExeDir:
    case InstallOutcome::NoMaps: break;
    }
    return Report(kExitRefused, outcome.message);
}
