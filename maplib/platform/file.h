// Files through the system: an open file owned by one object, closed when it ends, that keeps the
// system's error of the call that failed; and the whole-file reads and writes built on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "maplib/platform/system_error.h"

namespace platform {

// What a write may find at its target: a file it replaces, or nothing (NewOnly: the target is
// created new, and a file or link already there fails the call, so a planted link cannot send
// the write elsewhere; O_EXCL and O_NOFOLLOW outside Windows, CREATE_NEW on Windows).
enum class WriteTarget { Replace, NewOnly };

class File {
public:
    // Who else may open a file while it is open for reading (Windows; elsewhere anybody may).
    enum class Sharing { Nobody, Readers, ReadersAndWriters };
    // Who may open a lock file that is made new (outside Windows; on Windows it is hidden).
    enum class LockAccess { Everyone, OwnerOnly };

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // An existing file, for reading.
    static File OpenForRead(const std::string& path, Sharing sharing = Sharing::Readers);
    // A file for writing, made new or replacing the file of that name (never through a link).
    static File Create(const std::string& path, WriteTarget target);
    // An existing file, opened to wait for the data an earlier write left unflushed.
    static File OpenToFlush(const std::string& path);
    // A lock file, for reading and writing; made when missing, never through a link.
    static File OpenLockFile(const std::string& path, LockAccess access);

    bool IsOpen() const { return m_handle != kClosed; }
    // Reads up to size bytes; count is 0 at the end of the file.
    bool Read(char* buffer, std::size_t size, std::size_t& count);
    // Reads up to size bytes at offset, wherever the last read ended; count is 0 past the end.
    bool ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& count);
    // The file's size in bytes; nothing on failure.
    std::optional<std::uint64_t> Size();
    // Writes all the bytes; they may reach the disk only later.
    bool Write(const char* data, std::size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Returns once the data written is on disk (fsync, FlushFileBuffers).
    bool Flush();
    // Closes the file; false when the close itself fails (a write's late error).
    bool Close();

    // The error of the open or of the call that failed last, with the file's path. Each failed
    // call also leaves its code as LastSystemError().
    SystemError Error() const { return SystemError::Of(m_error, m_path); }
    unsigned long ErrorCode() const { return m_error; }
    std::intptr_t Native() const { return m_handle; }
    const std::string& Path() const { return m_path; }

private:
    static constexpr std::intptr_t kClosed = -1;  // also Windows' INVALID_HANDLE_VALUE

    File(std::intptr_t handle, const std::string& path);
    bool Failed();             // notes the last system error; false
    void CloseKeepingError();  // closes without changing the last system error
    static bool CloseHandle(std::intptr_t handle);

    std::intptr_t m_handle = kClosed;  // file descriptor or HANDLE
    std::string m_path;
    unsigned long m_error = 0;
};

// Each returns false on failure, with the reason in LastSystemError().

// Writes bytes as the file path; the data is on disk before this returns.
bool WriteFileDurably(const std::string& path, const std::string& bytes,
                      WriteTarget mode = WriteTarget::Replace);
// Writes bytes as the file path, replacing a file of that name; may return before the data is on
// disk (FlushFile waits for it): writing many files, then flushing them all at once, costs a
// fraction of one flush per file.
bool WriteFileUnflushed(const std::string& path, const std::string& bytes);
bool FlushFile(const std::string& path);
// Copies source over target; the copy is an ordinary writable file (no read-only attribute taken
// along) with the source's write time, and its data is on disk before this returns.
bool CopyFileDurably(const std::string& source, const std::string& target,
                     WriteTarget mode = WriteTarget::Replace);
// The same made new (WriteTarget::NewOnly), and without waiting for the disk: FlushFile, or
// FlushFilesAtOnce for many, waits for it.
bool CopyFileUnflushed(const std::string& source, const std::string& target);
// Moves source over target durably: a rename, then a flush of the folder, outside Windows;
// MoveFileEx with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH on Windows, which has no
// folder flush.
bool MoveFileOverDurably(const std::string& source, const std::string& target);

// Replaces the file path with bytes so that it is always either the old file or the new one:
// writes temporary (made new), flushes it and moves it over path durably. A temporary it made is
// deleted again on a failure. The failure names temporary when it could not be made, else path.
std::optional<SystemError> ReplaceFileDurably(const std::string& path, const std::string& bytes,
                                              const std::string& temporary);

// The whole file, when it can be read and holds at most maxSize bytes; else nothing, and the
// reason in error when one is given (kInvalidDataError for a file that is too large).
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxSize,
                                         SystemError* error = nullptr);

// Error codes the callers tell apart: a path that names no file, a path that names a folder or
// something else that is not a file, data that is not what it should be (a damaged file of ours),
// and a lock held elsewhere.
extern const unsigned long kFileNotFoundError;
extern const unsigned long kNotAFileError;
// A FIFO, a device or a socket where a file belongs: never read. SystemErrorText gives it
// kNotARegularFileText.
extern const unsigned long kNotARegularFileError;
extern const char kNotARegularFileText[];
extern const unsigned long kInvalidDataError;
extern const unsigned long kLockBusyError;

}  // namespace platform
