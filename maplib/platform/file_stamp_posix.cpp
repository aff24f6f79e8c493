// File stamps outside Windows: stat and fstat.
#include <sys/stat.h>

#include "maplib/platform/file_stamp.h"

namespace platform {

// Turns a stat result into a FileStamp. The overloads differ only in asking by path or by
// descriptor and share one conversion, so their stamps can be compared with each other.
const std::int64_t kStampTicksPerSecond = 1000000000;
const char kStampBuild[] = "posix";

namespace {

std::int64_t Ticks(const timespec& time) {
    // Widened before the multiplication; 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(time.tv_sec) * kStampTicksPerSecond + time.tv_nsec;
}

std::optional<FileStamp> StampOfStatus(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        // The stat call succeeded and left no error, so the reason is set here.
        SetLastSystemError(kNotAFileError);
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.writeTime = Ticks(status.st_mtim);
    stamp.changeTime = Ticks(status.st_ctim);
    stamp.fileId = static_cast<std::uint64_t>(status.st_ino);
    return stamp;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat status;
    // stat follows a symbolic link, so the stamp is that of the file it leads to.
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return StampOfStatus(status);
}

std::optional<FileStamp> StampOf(const File& file) {
    struct stat status;
    if (fstat(static_cast<int>(file.Native()), &status) != 0) return std::nullopt;
    return StampOfStatus(status);
}

bool MarkHidden(const std::string&) { return true; }

}  // namespace platform
