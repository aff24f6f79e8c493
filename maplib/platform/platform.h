// The operating system's folders and paths as the map library needs them; files are in file.h and
// the lock in file_lock.h, each with one implementation file per system.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "maplib/platform/file.h"

namespace platform {

// The folder separator of paths: a backslash on Windows, a slash elsewhere.
extern const char kPathSeparator;

inline std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir + kPathSeparator + name;
}

// The names in a folder whose names end in the extension (".ini"), in the file system's order,
// folders and hidden files included. Outside Windows the extension matches without regard to case.
class FolderListing {
public:
    FolderListing(const std::string& dir, const char* extension);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // The next matching name; false once there is none (or the folder cannot be listed).
    bool Next(std::string& name);

private:
    void* m_handle = nullptr;  // the platform's enumeration handle, or null when none is open
    std::string m_extension;
    std::string m_pendingName;  // Windows: the first name, found while opening
    bool m_hasPending = false;
};

// A file read from start to end in pieces of at most kBufferSize bytes, opened read-only and
// shared with nobody (Windows). A read error other than the end of the file raises FileReadError.
class TextFile {
public:
    static constexpr std::size_t kBufferSize = 4096;

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // False when the file cannot be opened: missing, held open by another program, or not a
    // regular file (a folder, a FIFO, a device).
    bool Open(const std::string& path);
    // The next piece of the file, valid until the next call; false at the end of the file.
    bool Read(const char*& data, std::size_t& size);

private:
    bool Fill();  // refills the buffer; false at the end of the file

    File m_file;
    std::size_t m_len = 0;
    bool m_pending = false;  // the buffer holds a piece not yet handed out
    char m_buffer[kBufferSize];
};

// Lower-cases text as the system does for its 8-bit code page (only A to Z outside Windows).
void LowerCase(std::string& text);

// Whether the file systems compare names without regard to case: true on Windows.
extern const bool kNamesIgnoreCase;

bool FileExists(const std::string& path);
// Whether the folder has an entry of the path's name; a link counts even when it points nowhere.
bool EntryExists(const std::string& path);

// What the installer compares of a file: its size and last write time (platform ticks), and
// whether it carries the read-only attribute (outside Windows: its owner may not write it).
struct FileInfo {
    std::uint64_t size = 0;
    std::int64_t writeTime = 0;
    bool readOnly = false;
};
// Nothing when the path names no file (missing, or a folder).
std::optional<FileInfo> StatFile(const std::string& path);

// Each returns false on failure, with the reason in LastSystemError().
bool MoveFileOver(const std::string& source, const std::string& target);  // replaces target
bool DeleteFileAt(const std::string& path);
bool ClearReadOnly(const std::string& path);
// Whether the file could be deleted or renamed now: false (with the reason) when it is read-only or
// another program holds it open without sharing its deletion.
bool CanDelete(const std::string& path);
// Makes the folder's entries (names made, renamed, deleted) durable: fsync of the folder outside
// Windows, nothing to do on Windows.
bool FlushFolder(const std::string& dir);

#ifndef _WIN32
// Makes the folder and those above it that are missing, readable only by their owner.
bool MakePrivateFolders(const std::string& folder);
// The running program's file name without its folder and its last extension.
std::string ExecutableName();
// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else .config in
// the home folder ($HOME, else the user database's).
std::string UserConfigFolder();
#endif

}  // namespace platform
