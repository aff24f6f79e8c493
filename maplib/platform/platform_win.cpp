// Folders, paths and error texts on Windows: Win32 calls.
#include "maplib/platform/platform.h"

#include <windows.h>

#include "maplib/platform/system_error.h"

namespace platform {

// The file operations go through the ANSI Win32 calls, and a failing one leaves its reason in the
// thread's last error, which LastSystemError reads and SystemErrorText puts into words; it has to
// be read before another call replaces it. A FolderListing carries state from call to call:
// opening the search already yields the first name, so the constructor stores it and Next hands it
// out before asking for more.
const char kPathSeparator = '\\';
const bool kNamesIgnoreCase = true;

FolderListing::FolderListing(const std::string& dir, const char* extension) : m_extension(extension) {
    WIN32_FIND_DATAA found;
    const HANDLE handle = FindFirstFileA(JoinPath(dir, "*" + m_extension).c_str(), &found);
    // INVALID_HANDLE_VALUE is not null, so it must not be stored: Next and the destructor take a
    // null m_handle to mean that no search is open. A folder without a match ends here too.
    if (handle == INVALID_HANDLE_VALUE) return;
    m_handle = handle;
    m_pendingName = found.cFileName;
    m_hasPending = true;
}

FolderListing::~FolderListing() {
    if (m_handle) FindClose(static_cast<HANDLE>(m_handle));
}

bool FolderListing::Next(std::string& name) {
    if (m_hasPending) {
        m_hasPending = false;
        name = m_pendingName;
        return true;
    }
    if (!m_handle) return false;
    WIN32_FIND_DATAA found;
    if (!FindNextFileA(static_cast<HANDLE>(m_handle), &found)) return false;
    name = found.cFileName;
    return true;
}

void LowerCase(std::string& text) {
    if (!text.empty()) CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
}

bool FileExists(const std::string& path) {
    // Folders have attributes as well, so the path of a folder also gives true.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool EntryExists(const std::string& path) { return FileExists(path); }

std::optional<FileInfo> StatFile(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // The attribute call succeeded for the folder, so the last error is set by hand to give
        // the caller a reason.
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    FileInfo info;
    // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32: high 1
    // and low 5 give 4294967301.
    info.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    info.writeTime = static_cast<std::int64_t>((std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                               data.ftLastWriteTime.dwLowDateTime);
    info.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return info;
}

// Opening for writing fails on a read-only file; asking for deletion as well fails while another
// program holds the file without sharing its deletion, as a rename or a delete would.
bool CanDelete(const std::string& path) {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE | DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

bool FlushFolder(const std::string&) { return true; }

bool MoveFileOver(const std::string& source, const std::string& target) {
    // Without MOVEFILE_COPY_ALLOWED, a move of a file to another volume fails instead of turning
    // into a copy and a delete.
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool DeleteFileAt(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool ClearReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so it is ruled out before the mask is applied.
    // The other attributes are written back as they were read.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesA(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) != FALSE;
}

}  // namespace platform

void SetLastSystemError(unsigned long code) { SetLastError(code); }

unsigned long LastSystemError() { return GetLastError(); }

std::string SystemErrorText(unsigned long code) {
    if (code == platform::kNotARegularFileError) return platform::kNotARegularFileText;
    // US English, no insert arguments: a text that expects inserts fails and gets the fallback.
    char buffer[256];
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0x0409, buffer, sizeof buffer, nullptr);
    // A length of 0 means that no text was made; code 99999 without a text would give "System
    // error 99999."
    if (length == 0) return "System error " + std::to_string(code) + ".";
    return std::string(buffer, length);
}
