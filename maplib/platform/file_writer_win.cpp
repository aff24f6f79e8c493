// Writing a file piece by piece: CreateFileA with CREATE_NEW, WriteFile, FlushFileBuffers.
#include <windows.h>

#include "maplib/platform/file_writer.h"

namespace platform {

namespace {

// Keeps one Win32 handle as an integer in m_handle, with -1, the integer form of
// INVALID_HANDLE_VALUE, for no open file. Create sets it, and Finish and Discard reset it, so the
// destructor deletes only a file still open.
HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

FileWriter::~FileWriter() { Discard(); }

bool FileWriter::Create(const std::string& path) {
    Discard();
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    m_path = path;
    return true;
}

bool FileWriter::Write(const char* data, std::size_t size) {
    while (size > 0) {
        // WriteFile counts in a DWORD, so a large block goes in pieces of at most 1 GiB: 2.5 GiB
        // takes three calls if each writes its piece in full.
        const DWORD piece = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(HandleOf(m_handle), data, piece, &written, nullptr)) return false;
        data += written;
        size -= written;
    }
    return true;
}

bool FileWriter::Finish() {
    const bool flushed = FlushFileBuffers(HandleOf(m_handle)) != 0;
    const DWORD error = GetLastError();
    const bool closed = CloseHandle(HandleOf(m_handle)) != 0;
    m_handle = -1;
    if (!flushed) SetLastError(error);
    return flushed && closed;
}

void FileWriter::Discard() {
    if (m_handle == -1) return;
    const DWORD error = GetLastError();
    // The close comes first: the file was opened with no sharing, so deleting it would fail while
    // this handle is open.
    CloseHandle(HandleOf(m_handle));
    DeleteFileA(m_path.c_str());
    m_handle = -1;
    SetLastError(error);
}

}  // namespace platform
