// status: the two folders, what Current Map says, and what the slot really holds.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/slot_state.h"
#include "maplib/slot/map_installer.h"

namespace {

const char kBusyText[] =
    "Another copy of Pellorin is changing the game folder. Try again when it has finished.";

std::string OrNotSet(const std::string& value, const char* empty) { return value.empty() ? empty : value; }

std::string SlotText(const SlotState& slot) {
    switch (slot.kind) {
    case SlotState::Empty: return "none";
    case SlotState::UnknownFiles: return "unknown files";
    case SlotState::Map: break;
    }
    return slot.map.UserEntry() + " (file " + slot.map.UserFileBase() + ")";
}

}  // namespace

int RunStatus() {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    Say("Map folder:  " + OrNotSet(folders.mapDir, "(not set)"));
    Say("Game folder: " + OrNotSet(folders.exeDir, "(not set)"));
    if (const auto refused = MissingFolder(folders, Needs::ExeDir)) {
        Say("Current Map: " + OrNotSet(store.LoadCurrentMap(), "(none)"));
        return *refused;
    }
    // As the dialog does at its start: an interrupted install or Kill is mended first, so that
    // Current Map names what the slot holds.
    const bool busy = MapInstaller::Repair(folders.exeDir, store) == MapInstaller::RepairResult::Busy;
    Say("Current Map: " + OrNotSet(store.LoadCurrentMap(), "(none)"));
    if (busy) {
        Say("Slot:        being changed");
        return Report(kExitBusy, kBusyText);
    }
    Say("Slot:        " + SlotText(ReadSlot(folders.mapDir, folders.exeDir, store)));
    return kExitDone;
}
