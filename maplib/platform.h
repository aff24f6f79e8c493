// The few operating-system services the map library needs, one implementation file per platform.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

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

// A text file read line by line, opened read-only and shared with nobody. A line ends at a line
// feed; the line feed and a carriage return just before it are not part of it; the last line needs
// no line feed. A read error other than the end of the file raises FileReadError.
class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // False when the file cannot be opened: missing, held open by another program, or a folder.
    bool Open(const std::string& path);
    // False at the end of the file.
    bool ReadLine(std::string& line);

private:
    bool Fill();  // refills the buffer; false at the end of the file
    void Close();

    std::intptr_t m_handle = -1;  // file descriptor or HANDLE; -1 when closed
    std::string m_path;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    char m_buffer[4096];
};

// Lower-cases text as the system does for its 8-bit code page (only A to Z outside Windows).
void LowerCase(std::string& text);

// The path of the entry in dir whose name equals name: exactly on Windows, whose file systems compare
// names without regard to case; elsewhere the entry whose name matches without regard to case (the
// exact name when several do, or when none does).
std::string ResolveName(const std::string& dir, const std::string& name);

bool FileExists(const std::string& path);
// Whether the existing file could be written over now: false when it is read-only or another
// program denies writing to it, as a copy over it would find.
bool CanOverwrite(const std::string& path);

// Each returns false on failure, with the reason in LastSystemError().
bool CopyFileOver(const std::string& source, const std::string& target);  // replaces target
bool MoveFileOver(const std::string& source, const std::string& target);  // replaces target
bool DeleteFileAt(const std::string& path);
bool ClearReadOnly(const std::string& path);

}  // namespace platform
