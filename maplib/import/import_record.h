// The import's record in the map folder: which files it stages and moves aside, under names no
// other process can take, so that an import cut short can be finished or undone by whoever comes
// next without listing the folder. Kept on disk from before the first file is made until the last
// one is in place.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maplib/platform/system_error.h"

struct ImportRecord {
    // Staging: the new files are being written, nothing has moved. Placing: every staged file is on
    // disk whole (its size and write time recorded) and the pairs are being moved into place.
    enum class Phase { Staging, Placing };
    struct File {
        std::string target;  // the file's name in the map folder, as the folder spells it
        std::string staged;  // the new file's name until it moves to target
        std::string aside;   // where the earlier file at target waits; empty when there was none
        std::uint64_t size = 0;
        std::int64_t writeTime = 0;
    };

    Phase phase = Phase::Staging;
    std::vector<std::array<File, 2>> pairs;  // the .ini, then the .bin

    std::string Serialize() const;
    // Nothing unless every field is one the import writes: plain names in the folder, staged and
    // aside names of the import's own kind, the .ini before the .bin.
    static std::optional<ImportRecord> Parse(const std::string& text);
};

namespace import_files {

extern const char kRecord[];        // the record's name in the map folder
extern const char kStagedSuffix[];  // how the names of staged files end
extern const char kAsideSuffix[];   // how the names of earlier files set aside end

// Fresh names for a new file of target and for target's earlier file, with a random part.
std::string StagedName(const std::string& target);
std::string AsideName(const std::string& target);

// Replaces the record durably and whole.
std::optional<SystemError> WriteRecord(const std::string& mapDir, const ImportRecord& record);
// Deletes the record and a temporary one a write left; then flushes the folder.
std::optional<SystemError> DeleteRecord(const std::string& mapDir);
// Whether a record, or the temporary file of one whose writing was cut short, is there.
bool HasRecord(const std::string& mapDir);
// The record when there is one: nothing and no error when there is none; an error when it cannot
// be read or is not a record (kInvalidDataError).
std::optional<ImportRecord> ReadRecord(const std::string& mapDir, std::optional<SystemError>& error);

}  // namespace import_files
