// Installing a map into the game's scenario slot, Kill (deleting the slot files again), and repairing
// what an interrupted change left: the checks, the folder's lock and the outcomes' messages.
#include "maplib/slot/map_installer.h"

#include "maplib/names/map_names.h"
#include "maplib/names/messages.h"
#include "maplib/names/slot_names.h"
#include "maplib/platform/platform.h"
#include "maplib/slot/game_folder_lock.h"
#include "maplib/slot/slot_change.h"

namespace {

const char kNoSelectionText[] =
    "Please Select a Map From the List then Press OK\r\nYou may also Double Click to select a Map.\r\n";
const char kNoExeDirText[] =
    "Dude! You need to set your Taldrin Executable Dir.\r\nClick the Settings button'.";
const char kKilledText[] = "SCM01EA Files deleted, you may now play Green Acres.";
// After a change of the slot whose settings could not be saved; the reason follows.
const char kInstalledUnsavedText[] =
    "\r\n\r\nThe map is in the slot, but it could not be stored as the current map: ";
const char kKilledUnsavedText[] = "\r\n\r\nThe slot is empty, but that could not be stored: ";
const char kBusyText[] =
    "Another copy of Pellorin is changing the game folder. Try again when it has finished.";

InstallOutcome Refusal(InstallOutcome::Kind kind, const char* text) {
    return {kind, text, MessageStyle::Exclamation};
}

// The system's text; for a file that is never read (a FIFO, a device) with the file's name.
std::string FailureText(const SystemError& error) {
    return error.code == platform::kNotARegularFileError ? error.PathAndText() : error.text;
}

InstallOutcome CopyFailure(const SystemError& error) {
    return {InstallOutcome::CopyFailed, FailureText(error), MessageStyle::Exclamation, "", error};
}

KillOutcome KillFailure(const SystemError& error) {
    return {KillOutcome::DeleteFailed, error.text, MessageStyle::Exclamation, "", error};
}

// The base name of the selection's files: its own; else, for the entry the stored identity was
// written with, that identity's; else the entry text before its title, or all of it.
std::string SourceBaseName(const MapSelection& selection, const std::optional<InstalledMap>& installed) {
    if (!selection.fileBase.empty()) return selection.fileBase;
    if (installed && installed->entry == selection.entry) return installed->fileBase;
    return map_names::BaseOfEntry(selection.entry);
}

std::string SourcePath(const std::string& mapDir, const std::string& base, const char* extension) {
    return map_names::ResolveName(mapDir, base + extension);
}

std::string SlotPath(const std::string& exeDir, const char* extension) {
    return map_names::ResolveName(exeDir, std::string(slot_names::kSlotName) + extension);
}

bool Matches(const std::optional<platform::FileInfo>& info, std::uint64_t size, std::int64_t writeTime) {
    return info && info->size == size && info->writeTime == writeTime;
}

// The map the slot should hold: the stored identity, or for an older key without one the map
// files that Current Map's text names, as they are now.
std::optional<InstalledMap> MapOfTheSlot(const SettingsStore& store) {
    if (auto identity = MapInstaller::StoredInstalledMap(store)) return identity;
    InstalledMap map;
    map.entry = store.LoadCurrentMap();
    if (map.entry.empty()) return std::nullopt;
    map.fileBase = SourceBaseName(MapSelection{map.entry, ""}, std::nullopt);
    const std::string mapDir = store.LoadFolders().mapDir;
    const auto ini = platform::StatFile(SourcePath(mapDir, map.fileBase, ".ini"));
    const auto bin = platform::StatFile(SourcePath(mapDir, map.fileBase, ".bin"));
    if (!ini || !bin) return std::nullopt;
    map.iniSize = ini->size;
    map.iniWriteTime = ini->writeTime;
    map.binSize = bin->size;
    map.binWriteTime = bin->writeTime;
    return map;
}

// The selected entry is the one installed last. With a stored identity it also has to be the
// same file, unchanged, and the slot has to hold it.
bool IsInstalledAlready(const MapSelection& selection, const std::string& installed,
                        const std::string& mapDir, const std::string& exeDir, const SettingsStore& store) {
    if (selection.entry != installed) return false;
    const auto identity = MapInstaller::StoredInstalledMap(store);
    if (!identity) {
        // An identity of another entry text: a save cut between its two values, so nothing says
        // what the slot holds. None at all: an older key, whose text decides while no change of
        // the slot is unfinished (a save that failed leaves its journal).
        if (!store.LoadCurrentMapFile().empty()) return false;
        return exeDir.empty() || !HasSlotLeftovers(exeDir);
    }
    if (exeDir.empty() || HasSlotLeftovers(exeDir) ||
        SourceBaseName(selection, identity) != identity->fileBase) {
        return false;
    }
    const std::string& base = identity->fileBase;
    return Matches(platform::StatFile(SourcePath(mapDir, base, ".ini")), identity->iniSize,
                   identity->iniWriteTime) &&
           Matches(platform::StatFile(SourcePath(mapDir, base, ".bin")), identity->binSize,
                   identity->binWriteTime) &&
           Matches(platform::StatFile(SlotPath(exeDir, ".ini")), identity->iniSize, identity->iniWriteTime) &&
           Matches(platform::StatFile(SlotPath(exeDir, ".bin")), identity->binSize, identity->binWriteTime);
}

}  // namespace

InstallOutcome MapInstaller::Install(const MapSelection& selection, const std::string& installed, bool noMaps,
                                     const std::string& mapDir, const std::string& exeDir,
                                     SettingsStore& store) {
    const MapEntry& selected = selection.entry;
    if (selected.empty()) return Refusal(InstallOutcome::NoSelection, kNoSelectionText);
    if (IsInstalledAlready(selection, installed, mapDir, exeDir, store)) {
        return {InstallOutcome::AlreadyInstalled, "", MessageStyle::None};
    }
    if (exeDir.empty()) return Refusal(InstallOutcome::NoExeDir, kNoExeDirText);
    if (noMaps) return Refusal(InstallOutcome::NoMaps, kNoMapsText);

    GameFolderLock lock;
    switch (lock.Acquire(exeDir, kBusyWaitMs)) {
    case GameFolderLock::Result::Acquired: break;
    case GameFolderLock::Result::Busy: return Refusal(InstallOutcome::Busy, kBusyText);
    case GameFolderLock::Result::Failed: return CopyFailure(lock.Error());
    }
    if (const auto error = RepairSlot(exeDir, store)) return CopyFailure(*error);
    const std::string base = SourceBaseName(selection, StoredInstalledMap(store));
    const std::array<std::string, 2> sources = {SourcePath(mapDir, base, ".ini"),
                                                SourcePath(mapDir, base, ".bin")};
    if (const auto error = ReplaceSlot(exeDir, sources, base, selected, MapOfTheSlot(store), store)) {
        return CopyFailure(*error);
    }
    InstallOutcome outcome{InstallOutcome::Installed,
                           selected + " transfered to " + slot_names::kSlotNameInMessage +
                               "\r\n Select 'Green Acres' to play this map.",
                           MessageStyle::Information, store.TakeSaveFailure().value_or("")};
    if (!outcome.unsaved.empty()) outcome.message += kInstalledUnsavedText + outcome.unsaved;
    return outcome;
}

KillOutcome MapInstaller::Kill(const std::string& exeDir, SettingsStore& store) {
    if (exeDir.empty()) return {KillOutcome::NoExeDir, kNoExeDirText, MessageStyle::Exclamation};
    GameFolderLock lock;
    switch (lock.Acquire(exeDir, kBusyWaitMs)) {
    case GameFolderLock::Result::Acquired: break;
    case GameFolderLock::Result::Busy: return {KillOutcome::Busy, kBusyText, MessageStyle::Exclamation};
    case GameFolderLock::Result::Failed: return KillFailure(lock.Error());
    }
    if (const auto error = RepairSlot(exeDir, store)) return KillFailure(*error);
    if (const auto missing = EmptySlotError(exeDir))
        return {KillOutcome::SlotEmpty, missing->text, MessageStyle::Exclamation};
    if (const auto error = KillSlot(exeDir, MapOfTheSlot(store), store)) return KillFailure(*error);
    KillOutcome outcome{KillOutcome::Killed, kKilledText, MessageStyle::Exclamation,
                        store.TakeSaveFailure().value_or("")};
    if (!outcome.unsaved.empty()) outcome.message += kKilledUnsavedText + outcome.unsaved;
    return outcome;
}

MapInstaller::RepairResult MapInstaller::Repair(const std::string& exeDir, SettingsStore& store,
                                                std::string* failure) {
    if (exeDir.empty() || !HasSlotLeftovers(exeDir)) return RepairResult::NothingToDo;
    GameFolderLock lock;
    std::optional<SystemError> error;
    switch (lock.Acquire(exeDir, 0)) {
    case GameFolderLock::Result::Acquired:
        if (!HasSlotLeftovers(exeDir)) return RepairResult::NothingToDo;  // the holder finished meanwhile
        error = RepairSlot(exeDir, store);
        break;
    case GameFolderLock::Result::Busy: return RepairResult::Busy;
    case GameFolderLock::Result::Failed: error = lock.Error(); break;
    }
    if (!error) return RepairResult::Repaired;
    if (failure) *failure = error->text;
    return error->code == platform::kInvalidDataError ? RepairResult::JournalRejected : RepairResult::Failed;
}

std::optional<InstalledMap> MapInstaller::StoredInstalledMap(const SettingsStore& store) {
    auto map = InstalledMap::Parse(store.LoadCurrentMapFile());
    if (!map || map->entry != store.LoadCurrentMap()) return std::nullopt;
    return map;
}
