// The import's record on disk: written whole under a temporary name and moved into place,
// read with a size limit, deleted once the import is done.
#include "maplib/import/import_record.h"

#include "maplib/platform/batch_files.h"
#include "maplib/platform/file.h"
#include "maplib/platform/platform.h"

namespace import_files {

// Stores, reads and removes the record of an import, and makes the names of its staged and
// set-aside files. A write goes through a temporary file beside the record, so deleting and
// looking for a record both cover the two paths. Reading uses the record alone.
const char kRecord[] = ".pellorin-import-record";

}  // namespace import_files

namespace {

const char kTemporarySuffix[] = ".new";
const std::size_t kRecordLimit = 64 << 20;  // room for hundreds of thousands of pairs

std::string RecordPath(const std::string& mapDir) {
    return platform::JoinPath(mapDir, import_files::kRecord);
}
std::string TemporaryPath(const std::string& mapDir) { return RecordPath(mapDir) + kTemporarySuffix; }

}  // namespace

namespace import_files {

std::string StagedName(const std::string& target) {
    // For "a.ini" this gives "a.ini.", the random part, then the suffix, so the name starts with
    // its target's, as Parse requires.
    return target + "." + platform::RandomName() + kStagedSuffix;
}

std::string AsideName(const std::string& target) {
    return target + "." + platform::RandomName() + kAsideSuffix;
}

std::optional<SystemError> WriteRecord(const std::string& mapDir, const ImportRecord& record) {
    return platform::ReplaceFileDurably(RecordPath(mapDir), record.Serialize(), TemporaryPath(mapDir));
}

std::optional<SystemError> DeleteRecord(const std::string& mapDir) {
    for (const std::string& path : {RecordPath(mapDir), TemporaryPath(mapDir)}) {
        // A path that is not there is no failure, so deleting can be repeated after an
        // interruption.
        if (platform::NameTaken(path) && !platform::DeleteFileAt(path)) return SystemError::Last(path);
    }
    if (!platform::FlushFolder(mapDir)) return SystemError::Last(mapDir);
    return std::nullopt;
}

bool HasRecord(const std::string& mapDir) {
    // A temporary file alone counts, so that a repair goes on to DeleteRecord and removes it.
    return platform::NameTaken(RecordPath(mapDir)) || platform::NameTaken(TemporaryPath(mapDir));
}

std::optional<ImportRecord> ReadRecord(const std::string& mapDir, std::optional<SystemError>& error) {
    // Cleared first, since an empty result with no error means that there is no record.
    error.reset();
    const std::string path = RecordPath(mapDir);
    if (!platform::NameTaken(path)) return std::nullopt;
    SystemError readError;
    const auto text = platform::ReadSmallFile(path, kRecordLimit, &readError);
    if (!text) {
        error = readError;
        return std::nullopt;
    }
    auto record = ImportRecord::Parse(*text);
    if (!record) error = SystemError::Of(platform::kInvalidDataError, path);
    return record;
}

}  // namespace import_files
