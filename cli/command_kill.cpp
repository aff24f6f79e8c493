// kill: the slot files deleted, both or neither, as the dialog's Kill button does; an empty slot
// is nothing to do.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "maplib/slot/map_installer.h"

int RunKill() {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::ExeDir)) return *refused;
    NoticeWaitForGameFolder(folders.exeDir);
    const KillOutcome outcome = MapInstaller::Kill(folders.exeDir, store);
    switch (outcome.kind) {
    case KillOutcome::Killed:
        if (!outcome.unsaved.empty()) return Report(kExitFailed, outcome.message);
        Tell(outcome.message);
        return kExitDone;
    case KillOutcome::SlotEmpty: Tell("the slot holds no map"); return kExitDone;
    case KillOutcome::Busy: return Report(kExitBusy, outcome.message);
    case KillOutcome::DeleteFailed:
        return Report(kExitFailed, FailureText("could not kill the slot", outcome.error));
    case KillOutcome::NoExeDir: break;
    }
    return Report(kExitRefused, outcome.message);
}
