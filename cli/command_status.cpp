// status: the two folders (and whether they are there), what Current Map says, and what the slot
// really holds.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/folder_path.h"
#include "cli/map_codes.h"
#include "cli/slot_state.h"
#include "cli/text_escape.h"
#include "maplib/codes/map_code.h"
#include "maplib/codes/slot_code.h"
#include "maplib/platform/hashing_error.h"
#include "maplib/platform/system_error.h"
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

// The slot's code, and whether Current Map's files have the same fingerprint. The fingerprint
// comes from the reads that told what the slot holds; the slot is read again only when those
// could not read it, to say why.
std::string SlotCodeText(const Folders& folders, const SettingsStore& store, const SlotState& slotState) {
    std::optional<platform::Sha256Digest> slot = slotState.fingerprint;
    if (!slot) {
        try {
            const std::optional<codes::MapFingerprint> read = codes::SlotFingerprint(folders.exeDir);
            if (!read) return "none";
            slot = read->digest;
        } catch (const FileReadError& error) {
            return FailureText("none", error.error());
        }
    }
    const std::string code = codes::CodeOf(*slot);
    if (slotState.recorded) return code + ", the code of Current Map";
    const std::string recorded = RecordedFileBase(store);
    if (recorded.empty() || folders.mapDir.empty()) return code + " (no Current Map to compare)";
    MapCodes mapCodes(folders.mapDir, false);
    const std::optional<platform::Sha256Digest> current = mapCodes.Of(recorded);
    mapCodes.Keep(false);
    if (!current) return code + " (Current Map's files have no code)";
    if (*current == *slot) return code + ", the code of Current Map";
    return code + ", not Current Map's (" + codes::CodeOf(*current) + ")";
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
    // Current Map names what the slot holds. A journal put aside unread is told of.
    std::string failure;
    const MapInstaller::RepairResult repair = MapInstaller::Repair(folders.exeDir, store, &failure);
    Say("Current Map: " + OrNotSet(OneLine(store.LoadCurrentMap()), "(none)"));
    if (repair == MapInstaller::RepairResult::Busy) {
        Say("Slot:        being changed");
        return Report(kExitBusy, kBusyText);
    }
    SlotState slot;
    try {
        slot = ReadSlot(folders.mapDir, folders.exeDir, store);
    } catch (const platform::HashingError& error) {
        return Report(kExitFailed, error.what());
    }
    Say("Slot:        " + SlotText(slot));
    Say("Slot code:   " + SlotCodeText(folders, store, slot));
    if (repair == MapInstaller::RepairResult::JournalRejected) return Report(kExitFailed, failure);
    return kExitDone;
}
