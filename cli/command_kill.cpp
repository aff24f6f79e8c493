// kill: the slot files deleted, both or neither, as the dialog's Kill button does.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "maplib/slot/map_installer.h"

int RunKill() {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::ExeDir)) return *refused;
    const RemoveOutcome outcome = MapInstaller::Remove(folders.exeDir, store);
    switch (outcome.kind) {
    case RemoveOutcome::Removed:
        if (!outcome.unsaved.empty()) return Report(kExitFailed, outcome.message);
        Say(outcome.message);
        return kExitDone;
    case RemoveOutcome::Busy: return Report(kExitBusy, outcome.message);
    case RemoveOutcome::DeleteFailed: return Report(kExitFailed, outcome.message);
    case RemoveOutcome::NoExeDir: break;
    }
    return Report(kExitRefused, outcome.message);
}
