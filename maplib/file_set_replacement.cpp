// Replacing several files at once through temporary copies in the targets' folder.
#include "maplib/file_set_replacement.h"

#include "maplib/platform.h"
#include "maplib/system_error.h"

namespace {

const char kIncomingSuffix[] = ".pellorin-new";
const char kBackupSuffix[] = ".pellorin-old";

struct StagedTarget {
    std::string source;
    std::string target;
    std::string incoming;  // the new contents, beside the target
    std::string backup;    // the earlier contents, when the target existed
    bool hasIncoming = false;
    bool hasBackup = false;
    bool placed = false;
    bool restoreFailed = false;  // the backup is then the only copy of the earlier contents
};

// Owns the temporary files of one replacement and removes whatever is left of them at the end.
class Staging {
public:
    explicit Staging(const std::vector<FileReplacement>& replacements) {
        for (const FileReplacement& replacement : replacements) {
            StagedTarget staged;
            staged.source = replacement.source;
            staged.target = replacement.target;
            staged.incoming = replacement.target + kIncomingSuffix;
            staged.backup = replacement.target + kBackupSuffix;
            m_targets.push_back(std::move(staged));
        }
    }
    // Best effort: a file that cannot be deleted now cannot be reported beyond the first error.
    ~Staging() {
        for (const StagedTarget& staged : m_targets) {
            if (staged.hasIncoming && !staged.placed) platform::DeleteFileAt(staged.incoming);
            if (staged.hasBackup && !staged.restoreFailed) platform::DeleteFileAt(staged.backup);
        }
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    // Copies every source beside its target, then keeps a copy of every existing target that
    // could be written over (a move would replace a read-only file that a copy may not).
    std::optional<unsigned long> Prepare() {
        for (StagedTarget& staged : m_targets) {
            staged.hasIncoming = true;  // a failed copy may leave a part behind
            if (!platform::CopyFileOver(staged.source, staged.incoming)) return LastSystemError();
        }
        for (StagedTarget& staged : m_targets) {
            if (!platform::FileExists(staged.target)) continue;
            if (!platform::CanOverwrite(staged.target)) return LastSystemError();
            staged.hasBackup = true;
            if (!platform::CopyFileOver(staged.target, staged.backup)) return LastSystemError();
            // The copy takes a read-only attribute along, which would keep it from being deleted.
            if (!platform::ClearReadOnly(staged.backup)) return LastSystemError();
        }
        return std::nullopt;
    }

    // Moves the new files into place; on a failure puts back the targets already replaced.
    std::optional<unsigned long> Place() {
        for (std::size_t i = 0; i < m_targets.size(); ++i) {
            StagedTarget& staged = m_targets[i];
            if (!platform::MoveFileOver(staged.incoming, staged.target)) {
                const unsigned long error = LastSystemError();
                RestoreFirst(i);
                return error;
            }
            staged.placed = true;
        }
        return std::nullopt;
    }

private:
    // Best effort, as the clean-up is.
    void RestoreFirst(std::size_t count) {
        for (std::size_t i = count; i-- > 0;) {
            StagedTarget& staged = m_targets[i];
            if (staged.hasBackup) {
                if (platform::MoveFileOver(staged.backup, staged.target))
                    staged.hasBackup = false;
                else
                    staged.restoreFailed = true;
            } else {
                platform::DeleteFileAt(staged.target);
            }
        }
    }

    std::vector<StagedTarget> m_targets;
};

}  // namespace

std::optional<unsigned long> ReplaceFileSet(const std::vector<FileReplacement>& replacements) {
    Staging staging(replacements);
    if (const auto error = staging.Prepare()) return error;
    return staging.Place();
}
