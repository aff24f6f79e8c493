// Changing the slot's two files as one. Each change stages what it needs, writes its journal,
// moves the slot files aside, puts the new ones in place, saves the settings, then deletes what
// went aside and the journal. Whoever finds a journal finishes the change when every new file is
// in place and whole, and otherwise undoes it: nothing is ever lost but what the change replaces.
#include "maplib/slot/slot_change.h"

#include "maplib/platform/file.h"
#include "maplib/platform/platform.h"
#include "maplib/slot/install_steps.h"
#include "maplib/names/map_names.h"
#include "maplib/names/slot_names.h"
#include "maplib/slot/slot_journal.h"

namespace {

// The spellings of the slot files: install writes these, Kill names the upper-case ones; the file
// system (or map_names::ResolveName) makes both the same two files.
const char* const kInstallExtensions[] = {".ini", ".bin"};
const char* const kKillExtensions[] = {".INI", ".BIN"};
const InstallStep kStaged[] = {InstallStep::IniStaged, InstallStep::BinStaged};
const InstallStep kMovedAside[] = {InstallStep::IniMovedAside, InstallStep::BinMovedAside};
const InstallStep kPlaced[] = {InstallStep::IniPlaced, InstallStep::BinPlaced};
const InstallStep kAsideDeleted[] = {InstallStep::IniAsideDeleted, InstallStep::BinAsideDeleted};

class SlotFolder {
public:
    explicit SlotFolder(const std::string& exeDir) : m_exeDir(exeDir) {}
    std::string Path(const std::string& name) const { return platform::JoinPath(m_exeDir, name); }
    std::string Staged(std::size_t file) const { return Path(slot_files::StagedName(file)); }
    std::string Aside(std::size_t file) const { return Path(slot_files::AsideName(file)); }
    // The name of the slot file as the folder spells it (any case outside Windows).
    std::string SlotName(const char* extension) const {
        const std::string path =
            map_names::ResolveName(m_exeDir, std::string(slot_names::kSlotName) + extension);
        return path.substr(m_exeDir.size() + 1);
    }
    const std::string& Dir() const { return m_exeDir; }

private:
    std::string m_exeDir;
};

// The last system error, about the file of the call that failed.
std::optional<SystemError> Failure(const std::string& path) { return SystemError::Last(path); }

// A copy's failure: about the source when it cannot be read, else about the copy.
SystemError CopyFailure(const std::string& source, const std::string& target) {
    const unsigned long code = LastSystemError();
    const bool sourceReadable = platform::File::OpenForRead(source).IsOpen();
    return SystemError::Of(code, sourceReadable ? target : source);
}

bool DeleteIfThere(const std::string& path) {
    return !platform::EntryExists(path) || platform::DeleteFileAt(path);
}

// A read-only slot file that an earlier install wrote (its size and write time are those of the
// map the slot should hold) is ours and becomes writable; any other has to be deletable as it is.
std::optional<SystemError> CheckDeletable(const std::string& path,
                                          const std::optional<InstalledMap>& installed, std::size_t file) {
    const auto info = platform::StatFile(path);
    if (!info) return Failure(path);
    const bool ours = installed && info->size == (file == 0 ? installed->iniSize : installed->binSize) &&
                      info->writeTime == (file == 0 ? installed->iniWriteTime : installed->binWriteTime);
    if (info->readOnly && ours && !platform::ClearReadOnly(path)) return Failure(path);
    if (!platform::CanDelete(path)) return Failure(path);
    return std::nullopt;
}

// Whether the slot file is the one the change placed: its size and write time.
bool SlotHoldsNew(const SlotFolder& folder, const SlotJournal& journal, std::size_t i) {
    const SlotJournal::File& file = journal.files[i];
    const auto info = platform::StatFile(folder.Path(file.slotName));
    return info && info->size == file.newSize && info->writeTime == file.newWriteTime;
}

// Whether the identity names the two files the slot holds now.
bool SlotHolds(const SlotFolder& folder, const SlotJournal& journal, const std::string& identity) {
    const auto map = InstalledMap::Parse(identity);
    if (!map) return false;
    const auto ini = platform::StatFile(folder.Path(journal.files[0].slotName));
    const auto bin = platform::StatFile(folder.Path(journal.files[1].slotName));
    return ini && bin && ini->size == map->iniSize && ini->writeTime == map->iniWriteTime &&
           bin->size == map->binSize && bin->writeTime == map->binWriteTime;
}

// Puts back what went aside, removes the new files placed where none was and the staged copies,
// and restores the settings of before when they name the files the slot then holds. False when
// a file could not be handled; the journal then stays for the next attempt.
bool RollBack(const SlotFolder& folder, const SlotJournal& journal, SettingsStore& store) {
    bool ok = true;
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        const SlotJournal::File& file = journal.files[i];
        const std::string slot = folder.Path(file.slotName);
        const bool staged = platform::EntryExists(folder.Staged(i));
        if (platform::FileExists(folder.Aside(i))) {
            ok = platform::MoveFileOver(folder.Aside(i), slot) && ok;
        } else if (journal.kind == SlotJournal::Kind::Install && !file.hadOld && !staged &&
                   SlotHoldsNew(folder, journal, i)) {
            ok = platform::DeleteFileAt(slot) && ok;  // the staged copy was placed where no file was
        }
        if (staged) ok = platform::DeleteFileAt(folder.Staged(i)) && ok;
    }
    if (!ok || !platform::FlushFolder(folder.Dir())) return false;
    const MapEntry before = InstalledMap::Parse(journal.beforeMapFile).value_or(InstalledMap()).entry;
    if (before == journal.beforeMap && SlotHolds(folder, journal, journal.beforeMapFile))
        store.SaveInstalledMap(journal.beforeMap, journal.beforeMapFile);
    return !DeleteJournal(folder.Dir());
}

// The slot holds the change's result: saves the settings, deletes what went aside, then the
// journal. While the settings do not take the result the journal stays, so that the next start,
// install or status saves them.
bool Complete(const SlotFolder& folder, const SlotJournal& journal, SettingsStore& store) {
    const bool saved = static_cast<bool>(store.SaveInstalledMap(journal.afterMap, journal.afterMapFile));
    ReportInstallStep(InstallStep::SettingsSaved);
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        const std::string aside = folder.Aside(i);
        // A read-only file that went aside is ours (checked before it moved); Windows deletes none.
        if (platform::FileExists(aside) &&
            !(platform::ClearReadOnly(aside) && platform::DeleteFileAt(aside))) {
            return false;
        }
        ReportInstallStep(kAsideDeleted[i]);
    }
    if (!saved) return true;
    if (DeleteJournal(folder.Dir())) return false;
    ReportInstallStep(InstallStep::Finished);
    return true;
}

// Undoes a change that failed part way at the file path and returns its error.
std::optional<SystemError> Abandon(const SlotFolder& folder, const SlotJournal& journal, SettingsStore& store,
                                   const std::string& path) {
    const auto error = Failure(path);
    RollBack(folder, journal, store);  // best effort: what stays is the next repair's
    return error;
}

// Moves the slot files aside, each reported; on a failure undoes the change.
std::optional<SystemError> MoveAside(const SlotFolder& folder, const SlotJournal& journal,
                                     SettingsStore& store) {
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        const std::string slot = folder.Path(journal.files[i].slotName);
        if (journal.files[i].hadOld && !platform::MoveFileOver(slot, folder.Aside(i))) {
            return Abandon(folder, journal, store, slot);
        }
        ReportInstallStep(kMovedAside[i]);
    }
    return std::nullopt;
}

// Whether the change's result is all in place: every new file whole in the slot, or for a Kill
// both slot files gone.
bool ResultInPlace(const SlotFolder& folder, const SlotJournal& journal) {
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        const bool inPlace = journal.kind == SlotJournal::Kind::Install
                                 ? SlotHoldsNew(folder, journal, i) && !platform::FileExists(folder.Staged(i))
                                 : !platform::FileExists(folder.Path(journal.files[i].slotName));
        if (!inPlace) return false;
    }
    return true;
}

// Starts the journal of a change: the settings of before, the slot files as the folder spells
// them, and whether each is there. Each one there has to be one that may go.
std::optional<SystemError> BeginJournal(const SlotFolder& folder, SlotJournal::Kind kind,
                                        const std::optional<InstalledMap>& installed,
                                        const SettingsStore& store, SlotJournal& journal) {
    journal.kind = kind;
    journal.beforeMap = store.LoadCurrentMap();
    journal.beforeMapFile = store.LoadCurrentMapFile();
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        SlotJournal::File& file = journal.files[i];
        const bool install = kind == SlotJournal::Kind::Install;
        file.slotName = folder.SlotName(install ? kInstallExtensions[i] : kKillExtensions[i]);
        file.hadOld = platform::FileExists(folder.Path(file.slotName));
        if (file.hadOld) {
            if (const auto error = CheckDeletable(folder.Path(file.slotName), installed, i)) return error;
        }
    }
    return std::nullopt;
}

// The new files are in place: makes that durable, then completes the change.
std::optional<SystemError> Finish(const SlotFolder& folder, const SlotJournal& journal,
                                  SettingsStore& store) {
    if (!platform::FlushFolder(folder.Dir())) return Abandon(folder, journal, store, folder.Dir());
    Complete(folder, journal, store);  // the slot holds the result; what is left is the next repair's
    return std::nullopt;
}

// Before anything moved: removes the staged copies, and the journal once this change wrote one
// (an earlier one may still wait to save its settings), and returns the error that stopped.
std::optional<SystemError> Discard(const SlotFolder& folder, const SystemError& error, bool journalWritten) {
    for (std::size_t i = 0; i < 2; ++i) DeleteIfThere(folder.Staged(i));  // best effort
    if (journalWritten) DeleteJournal(folder.Dir());
    return error;
}

}  // namespace

std::optional<SystemError> ReplaceSlot(const std::string& exeDir, const std::array<std::string, 2>& sources,
                                       const std::string& fileBase, const MapEntry& entry,
                                       const std::optional<InstalledMap>& current, SettingsStore& store) {
    const SlotFolder folder(exeDir);
    SlotJournal journal;
    if (const auto error = BeginJournal(folder, SlotJournal::Kind::Install, current, store, journal))
        return error;
    InstalledMap map;
    map.fileBase = fileBase;
    map.entry = entry;
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        SlotJournal::File& file = journal.files[i];
        file.source = sources[i];
        // Created new: the repair before took away any earlier copy, so a name taken now is a plant.
        const auto copied =
            platform::CopyFileDurably(sources[i], folder.Staged(i), platform::WriteTarget::NewOnly)
                ? platform::StatFile(folder.Staged(i))
                : std::nullopt;
        if (!copied) return Discard(folder, CopyFailure(sources[i], folder.Staged(i)), false);
        file.newSize = copied->size;
        file.newWriteTime = copied->writeTime;
        ReportInstallStep(kStaged[i]);
    }
    map.iniSize = journal.files[0].newSize;
    map.iniWriteTime = journal.files[0].newWriteTime;
    map.binSize = journal.files[1].newSize;
    map.binWriteTime = journal.files[1].newWriteTime;
    journal.afterMap = entry;
    journal.afterMapFile = map.Serialize();
    if (const auto error = WriteJournal(exeDir, journal)) return Discard(folder, *error, true);
    ReportInstallStep(InstallStep::JournalWritten);

    if (const auto error = MoveAside(folder, journal, store)) return error;
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        const std::string slot = folder.Path(journal.files[i].slotName);
        if (!platform::MoveFileOver(folder.Staged(i), slot)) return Abandon(folder, journal, store, slot);
        ReportInstallStep(kPlaced[i]);
    }
    return Finish(folder, journal, store);
}

std::optional<SystemError> KillSlot(const std::string& exeDir, const std::optional<InstalledMap>& current,
                                    SettingsStore& store) {
    const SlotFolder folder(exeDir);
    SlotJournal journal;
    if (const auto error = BeginJournal(folder, SlotJournal::Kind::Kill, current, store, journal))
        return error;
    if (const auto error = WriteJournal(exeDir, journal)) return Discard(folder, *error, true);
    ReportInstallStep(InstallStep::JournalWritten);
    if (const auto error = MoveAside(folder, journal, store)) return error;
    return Finish(folder, journal, store);
}

std::optional<SystemError> EmptySlotError(const std::string& exeDir) {
    const SlotFolder folder(exeDir);
    const std::string ini = folder.Path(folder.SlotName(kKillExtensions[0]));
    if (!platform::FileExists(exeDir) ||
        platform::FileExists(folder.Path(folder.SlotName(kKillExtensions[1]))) || platform::FileExists(ini)) {
        return std::nullopt;
    }
    return SystemError::Last(ini);  // of the .INI's look-up
}

bool HasSlotLeftovers(const std::string& exeDir) {
    const SlotFolder folder(exeDir);
    return HasJournal(exeDir) || HasUnfinishedJournal(exeDir) || platform::EntryExists(folder.Staged(0)) ||
           platform::EntryExists(folder.Staged(1));
}

std::optional<SystemError> RepairSlot(const std::string& exeDir, SettingsStore& store) {
    const SlotFolder folder(exeDir);
    if (!HasJournal(exeDir)) {
        // Stopped while staging or writing the journal: the slot is untouched, only copies are left.
        for (std::size_t i = 0; i < 2; ++i) {
            if (!DeleteIfThere(folder.Staged(i))) return Failure(folder.Staged(i));
        }
        if (HasUnfinishedJournal(exeDir)) return DeleteJournal(exeDir);
        return std::nullopt;
    }
    const auto journal = ReadJournal(exeDir);
    if (!journal) {
        // Not one this program wrote: kept for whoever wants to see it, and never acted on.
        if (!SetJournalAside(exeDir)) return Failure(platform::JoinPath(exeDir, slot_files::kJournal));
        return RejectedJournalError(exeDir);
    }
    const bool done = ResultInPlace(folder, *journal) ? Complete(folder, *journal, store)
                                                      : RollBack(folder, *journal, store);
    if (!done) return Failure(exeDir);
    return std::nullopt;
}
