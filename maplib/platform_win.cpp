// The platform services on Windows: Win32 folder enumeration, files and error texts.
#include "maplib/platform.h"

#include <windows.h>

#include "maplib/system_error.h"

namespace platform {

// Folder listing, buffered reading and file changes rest on ANSI Win32 calls, most of which report
// failure as false with the reason left in the thread's last error. TextFile owns one handle, with
// -1 standing for closed: Open replaces the handle and empties the buffer positions, and Fill
// loads the next piece over the old one. A read failure is thrown instead of returned, so that it
// cannot be taken for the end of the file.
const char kPathSeparator = '\\';

FolderListing::FolderListing(const std::string& dir, const char* extension) : m_extension(extension) {
    WIN32_FIND_DATAA found;
    const HANDLE handle = FindFirstFileA(JoinPath(dir, "*" + m_extension).c_str(), &found);
    // m_handle is left as it was, and no name is pending, so Next reports the end at once for a
    // folder that cannot be searched or has no match.
    if (handle == INVALID_HANDLE_VALUE) return;
    m_handle = handle;
    m_pendingName = found.cFileName;
    m_hasPending = true;
}

FolderListing::~FolderListing() {
    if (m_handle) FindClose(static_cast<HANDLE>(m_handle));
}

bool FolderListing::Next(std::string& name) {
    // The name found while opening goes out first; calling FindNextFileA straight away would lose
    // it.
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
    // An object may be opened again: the earlier handle is released before it is overwritten, and
    // after a failed open the object stays closed.
    Close();
    // Share mode 0: nobody else may have the file open meanwhile. A folder does not open.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    m_path = path;
    m_pos = m_len = 0;
    return true;
}

void TextFile::Close() {
    if (m_handle != -1) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    // Resetting the handle makes a repeated Close harmless, such as the destructor's after an
    // explicit one.
    m_handle = -1;
}

bool TextFile::Fill() {
    DWORD count = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(m_handle), m_buffer, sizeof m_buffer, &count, nullptr)) {
        // The code is fetched before another call can replace it. ERROR_HANDLE_EOF counts as the
        // ordinary end: nothing was read, count is 0, and the result is false.
        const DWORD error = GetLastError();
        if (error != ERROR_HANDLE_EOF) throw FileReadError(m_path, error);
    }
    m_pos = 0;
    m_len = count;
    return count > 0;
}

void LowerCase(std::string& text) {
    if (!text.empty()) CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
}

// The name is joined just as given, without a look into the folder.
std::string ResolveName(const std::string& dir, const std::string& name) { return JoinPath(dir, name); }

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CanOverwrite(const std::string& path) {
    // OPEN_EXISTING makes the probe fail for a missing file and leaves the content of an existing
    // one untouched.
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

bool CopyFileOver(const std::string& source, const std::string& target) {
    // The last argument is bFailIfExists; FALSE lets the copy replace an existing target.
    return CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
}

bool MoveFileOver(const std::string& source, const std::string& target) {
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool DeleteFileAt(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool ClearReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // The failure value has every bit set, so it is tested before the read-only bit is masked out
    // of it.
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
