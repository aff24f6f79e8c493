// status: the two folders, what Current Map says, and what the slot really holds.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/map_codes.h"
#include "cli/slot_state.h"
#include "maplib/codes/map_code.h"
#include "maplib/codes/slot_code.h"
#include "maplib/platform/system_error.h"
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

// The slot's code, and whether Current Map's files have the same fingerprint.
std::string SlotCodeText(const Folders& folders, const SettingsStore& store) {
    std::optional<codes::MapFingerprint> slot;
    try {
        slot = codes::SlotFingerprint(folders.exeDir);
    } catch (const FileReadError& error) {
        return std::string("none: ") + error.what();
    }
    if (!slot) return "none";
    const std::string code = codes::CodeOf(slot->digest);
    const std::string recorded = RecordedFileBase(store);
    if (recorded.empty() || folders.mapDir.empty()) return code + " (no Current Map to compare)";
    MapCodes mapCodes(folders.mapDir);
    const std::optional<platform::Sha256Digest> current = mapCodes.Of(recorded);
    mapCodes.Keep(false);
    if (!current) return code + " (Current Map's files have no code)";
    if (*current == slot->digest) return code + ", the code of Current Map";
    return code + ", not Current Map's (" + codes::CodeOf(*current) + ")";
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
    Say("Slot code:   " + AsLines(SlotCodeText(folders, store)));
    return kExitDone;
}
