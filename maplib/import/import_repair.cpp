// Finishing or undoing an import from its record: no listing of the folder, only the names the
// record gives, each looked up without following links.
#include "maplib/import/import_repair.h"

#include "maplib/import/import_record.h"
#include "maplib/platform/batch_files.h"
#include "maplib/platform/platform.h"

namespace {

const char kSetAsideSuffix[] = ".damaged";

class Repair {
public:
    explicit Repair(const std::string& mapDir) : m_mapDir(mapDir) {}

    std::optional<SystemError> Run() {
        if (!import_files::HasRecord(m_mapDir)) return std::nullopt;
        std::optional<SystemError> readError;
        const auto record = import_files::ReadRecord(m_mapDir, readError);
        if (readError && readError->code != platform::kInvalidDataError) return readError;
        if (readError) {
            const std::string path = Path(import_files::kRecord);
            if (!platform::MoveFileOver(path, path + kSetAsideSuffix)) return SystemError::Last(path);
        }
        if (record) {
            for (const auto& pair : record->pairs) {
                if (record->phase == ImportRecord::Phase::Placing && InPlace(pair)) {
                    for (const ImportRecord::File& file : pair) Remove(file.aside);
                } else {
                    RollBack(pair, record->phase);
                }
            }
            if (m_failure) return m_failure;
            if (!platform::FlushFolder(m_mapDir)) return SystemError::Last(m_mapDir);
        }
        return import_files::DeleteRecord(m_mapDir);
    }

private:
    std::string Path(const std::string& name) const { return platform::JoinPath(m_mapDir, name); }

    // Both new files moved to their targets, each with the size and write time it was staged with.
    bool InPlace(const std::array<ImportRecord::File, 2>& pair) const {
        for (const ImportRecord::File& file : pair) {
            if (!IsNew(file)) return false;
        }
        return true;
    }
    bool IsNew(const ImportRecord::File& file) const {
        if (platform::NameTaken(Path(file.staged))) return false;
        const auto info = platform::StatFile(Path(file.target));
        return info && info->size == file.size && info->writeTime == file.writeTime;
    }

    // The earlier files back at their targets, a new file placed where there was none removed,
    // the staged files removed.
    void RollBack(const std::array<ImportRecord::File, 2>& pair, ImportRecord::Phase phase) {
        for (const ImportRecord::File& file : pair) {
            if (phase == ImportRecord::Phase::Placing) {
                if (!file.aside.empty() && platform::NameTaken(Path(file.aside))) {
                    Note(platform::MoveFileOver(Path(file.aside), Path(file.target)), file.target);
                } else if (file.aside.empty() && IsNew(file)) {
                    Remove(file.target);
                }
            }
            Remove(file.staged);
        }
    }

    void Remove(const std::string& name) {
        if (!name.empty() && platform::NameTaken(Path(name))) Note(platform::DeleteFileAt(Path(name)), name);
    }
    void Note(bool done, const std::string& name) {
        if (!done && !m_failure) m_failure = SystemError::Last(Path(name));
    }

    const std::string& m_mapDir;
    std::optional<SystemError> m_failure;
};

}  // namespace

std::optional<SystemError> RepairImport(const std::string& mapDir) { return Repair(mapDir).Run(); }
