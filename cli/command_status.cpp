// status: the two folders (and whether they are there), what Current Map says, and what the slot
// really holds.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/folder_path.h"
#include "cli/slot_state.h"
#include "cli/text_escape.h"
#include "maplib/slot/map_installer.h"

namespace {

const char kBusyText[] =
    "Another copy of Pellorin is changing the game folder. Try again when it has finished.";

std::string OrNotSet(const std::string& value, const char* empty) { return value.empty() ? empty : value; }

// A folder as stored, and the system's text when it is not there (or not a folder).
std::string FolderText(const std::string& folder) {
    std::string error;
    if (folder.empty() || AbsoluteFolder(folder, error)) return OrNotSet(OneLine(folder), "(not set)");
    while (!error.empty() && (error.back() == '\n' || error.back() == '\r'))
        error.pop_back();  // Windows' line end
    return OneLine(folder) + " (" + error + ")";
}

std::string SlotText(const SlotState& slot) {
    switch (slot.kind) {
    case SlotState::Empty: return "none";
    case SlotState::UnknownFiles: return "unknown files";
    case SlotState::Map: break;
    }
    return OneLine(slot.map.entry) + " (file " + OneLine(slot.map.fileBase) + ")";
}

}  // namespace

int RunStatus() {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    Say("Map folder:  " + FolderText(folders.mapDir));
    Say("Game folder: " + FolderText(folders.exeDir));
    if (const auto refused = MissingFolder(folders, Needs::ExeDir)) {
        Say("Current Map: " + OrNotSet(OneLine(store.LoadCurrentMap()), "(none)"));
        return *refused;
    }
    // As the dialog does at its start: an interrupted install or Kill is mended first, so that
    // Current Map names what the slot holds.
    const bool busy = MapInstaller::Repair(folders.exeDir, store) == MapInstaller::RepairResult::Busy;
    Say("Current Map: " + OrNotSet(OneLine(store.LoadCurrentMap()), "(none)"));
    if (busy) {
        Say("Slot:        being changed");
        return Report(kExitBusy, kBusyText);
    }
    Say("Slot:        " + SlotText(ReadSlot(folders.mapDir, folders.exeDir, store)));
    return kExitDone;
}
