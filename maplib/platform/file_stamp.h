// What tells, without reading a file, that it may have changed: its stamp, by path or of a file
// already open.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "maplib/platform/file.h"

namespace platform {

// Size and write time, and what a copy that keeps the write time of its source cannot keep: the
// change time and the file's identity (natively ctime and inode; on Windows the change time and
// the file ID). Times in the platform's ticks.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t writeTime = 0;
    std::int64_t changeTime = 0;
    std::uint64_t fileId = 0;

    bool operator==(const FileStamp& other) const {
        return size == other.size && writeTime == other.writeTime && changeTime == other.changeTime &&
               fileId == other.fileId;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// Ticks of FileStamp's times in a second: nanoseconds natively, 100 ns on Windows.
extern const std::int64_t kStampTicksPerSecond;
// The name of this build's kind of stamps and file names ("posix", "windows"): what another build
// stores cannot be compared with them.
extern const char kStampBuild[];

// The stamp of a regular file; nothing when the path names none (missing, a folder, a device, a
// pipe), with the reason in LastSystemError() (kNotAFileError for what is no file).
std::optional<FileStamp> StampOf(const std::string& path);
// The same of an open file, from its handle.
std::optional<FileStamp> StampOf(const File& file);

// Gives the file the hidden attribute (Windows); outside Windows its leading dot hides it.
// Best effort: false with the reason in LastSystemError().
bool MarkHidden(const std::string& path);

}  // namespace platform
