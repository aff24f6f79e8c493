// What tells, without reading a file, that it may have changed: its stamp. And a file read from
// start to end in large pieces, with the stamp of what was opened.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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

// The stamp of a regular file; nothing when the path names none (missing, a folder, a device),
// with the reason in LastSystemError().
std::optional<FileStamp> StampOf(const std::string& path);

// A regular file opened for reading (shared with readers and writers, never blocking on a
// device or a pipe), read in pieces. A read error raises FileReadError.
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // False, with the reason in LastSystemError(), when the path names no regular file that opens.
    bool Open(const std::string& path);
    // The stamp of the opened file, taken from its handle when it was opened.
    const FileStamp& Stamp() const { return m_stamp; }
    // Up to size bytes into buffer; 0 at the end of the file.
    std::size_t Read(void* buffer, std::size_t size);

private:
    void Close();

    std::intptr_t m_handle = -1;  // file descriptor or HANDLE; -1 when closed
    std::string m_path;
    FileStamp m_stamp;
};

// Gives the file the hidden attribute (Windows); outside Windows its leading dot hides it.
// Best effort: false with the reason in LastSystemError().
bool MarkHidden(const std::string& path);

}  // namespace platform
