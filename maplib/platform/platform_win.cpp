// The platform services on Windows: Win32 folder enumeration, files and error texts.
#include "maplib/platform/platform.h"

#include <windows.h>

#include "maplib/platform/system_error.h"

namespace platform {

const char kPathSeparator = '\\';
const unsigned long kInvalidDataError = ERROR_INVALID_DATA;

FolderListing::FolderListing(const std::string& dir, const char* extension) : m_extension(extension) {
    WIN32_FIND_DATAA found;
    const HANDLE handle = FindFirstFileA(JoinPath(dir, "*" + m_extension).c_str(), &found);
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

TextFile::~TextFile() { Close(); }

bool TextFile::Open(const std::string& path) {
    Close();
    // Share mode 0: nobody else may have the file open meanwhile. A folder does not open.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    m_path = path;
    m_len = 0;
    m_pending = false;
    return true;
}

void TextFile::Close() {
    if (m_handle != -1) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

bool TextFile::Fill() {
    DWORD count = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(m_handle), m_buffer, sizeof m_buffer, &count, nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_HANDLE_EOF) throw FileReadError(m_path, error);
    }
    m_len = count;
    return count > 0;
}

void LowerCase(std::string& text) {
    if (!text.empty()) CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
}

std::string ResolveName(const std::string& dir, const std::string& name) { return JoinPath(dir, name); }

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<FileInfo> StatFile(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    FileInfo info;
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

namespace {

// Closes a handle without letting CloseHandle change the last error of a failure before it.
void CloseKeepingError(HANDLE handle) {
    const DWORD saved = GetLastError();
    CloseHandle(handle);
    SetLastError(saved);
}

bool FlushAndClose(HANDLE handle) {
    if (!FlushFileBuffers(handle)) {
        CloseKeepingError(handle);
        return false;
    }
    return CloseHandle(handle) != FALSE;
}

}  // namespace

// CopyFileA keeps the write time; it also takes the read-only attribute along, which goes.
bool CopyFileDurably(const std::string& source, const std::string& target, WriteTarget mode) {
    if (!CopyFileA(source.c_str(), target.c_str(), mode == WriteTarget::NewOnly)) return false;
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_READONLY) &&
        !SetFileAttributesA(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
        return false;
    }
    const HANDLE handle =
        CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    return FlushAndClose(handle);
}

bool FlushFolder(const std::string&) { return true; }

bool WriteFileDurably(const std::string& path, const std::string& bytes, WriteTarget mode) {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                      mode == WriteTarget::NewOnly ? CREATE_NEW : CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        CloseKeepingError(handle);
        return false;
    }
    if (written != bytes.size()) {
        CloseHandle(handle);
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    return FlushAndClose(handle);
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxSize) {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD count = 0;
    bool ok = true;
    while ((ok = ReadFile(handle, buffer, sizeof buffer, &count, nullptr) != FALSE) && count > 0) {
        if (bytes.size() + count > maxSize) {
            ok = false;
            break;
        }
        bytes.append(buffer, count);
    }
    CloseHandle(handle);
    if (!ok) return std::nullopt;
    return bytes;
}

bool MoveFileOver(const std::string& source, const std::string& target) {
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool DeleteFileAt(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool ClearReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesA(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) != FALSE;
}

}  // namespace platform

unsigned long LastSystemError() { return GetLastError(); }

std::string SystemErrorText(unsigned long code) {
    // US English, no insert arguments: a text that expects inserts fails and gets the fallback.
    char buffer[256];
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0x0409, buffer, sizeof buffer, nullptr);
    if (length == 0) return "System error " + std::to_string(code) + ".";
    return std::string(buffer, length);
}
