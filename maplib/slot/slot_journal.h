// The record of a change to the slot in progress, kept on disk beside the slot until the change
// is complete, so that an interrupted install or Kill can be finished or undone.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "maplib/platform/system_error.h"

struct SlotJournal {
    enum class Kind { Install, Kill };  // stored as "install" and "remove"
    struct File {
        std::string slotName;       // the slot file's name in the game folder, as it is spelled there
        std::string source;         // install: the map file copied in
        bool hadOld = false;        // the slot file existed before (and went aside)
        std::uint64_t newSize = 0;  // install: the staged copy's size and write time
        std::int64_t newWriteTime = 0;
    };

    Kind kind = Kind::Install;
    std::array<File, 2> files;             // the .ini, then the .bin
    std::string beforeMap, beforeMapFile;  // Current Map and Current Map File before the change
    std::string afterMap, afterMapFile;    // and once it is complete

    std::string Serialize() const;
    // Nothing when the text is not a journal or a field fails its check: the slot names are
    // SCM01EA.ini and SCM01EA.bin (in any ASCII case), the flags 0 or 1, and the settings of the
    // result the identity of the files the install placed, or none for a Kill. Staged and aside
    // names are never read, and source is never used as a path.
    static std::optional<SlotJournal> Parse(const std::string& text);
};

// The names of the change's files in the game folder: the journal, and for each slot file its
// staged copy and the earlier file moved aside.
namespace slot_files {

extern const char kJournal[];
extern const char kRejectedJournal[];  // a journal that failed its checks, kept as it was
std::string StagedName(std::size_t file);
std::string AsideName(std::size_t file);

}  // namespace slot_files

// Writes the journal durably and whole: to a temporary name, flushed, then moved into place. The
// error, about the file it could not write, when it fails.
std::optional<SystemError> WriteJournal(const std::string& exeDir, const SlotJournal& journal);
// Deletes the journal, and a temporary one a write left; the error when one stays.
std::optional<SystemError> DeleteJournal(const std::string& exeDir);
bool HasJournal(const std::string& exeDir);
// Moves a journal that failed its checks to the rejected name, over one put there before; and
// what a player is told of it then.
bool SetJournalAside(const std::string& exeDir);
SystemError RejectedJournalError(const std::string& exeDir);
// Whether the temporary file of a journal whose writing was interrupted is there.
bool HasUnfinishedJournal(const std::string& exeDir);
// The journal; nothing when it cannot be read or is not one.
std::optional<SlotJournal> ReadJournal(const std::string& exeDir);
