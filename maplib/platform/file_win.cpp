// Files on Windows: CreateFileA handles.
#include "maplib/platform/file.h"

#include <algorithm>
#include <windows.h>

namespace platform {

// Carries out File's calls on handles from CreateFileA, where the sharing mode of each open
// decides who else may have the file open meanwhile. Failed calls note the last error through
// Failed() or the File constructor. Copies and moves work by path instead: the system copies the
// file, the read-only attribute is cleared, and the durable copy then opens the target again to
// flush it.
const unsigned long kFileNotFoundError = ERROR_FILE_NOT_FOUND;
// What CreateFileA reports for a folder; a file whose access is refused gives the same code.
const unsigned long kNotAFileError = ERROR_ACCESS_DENIED;
const unsigned long kNotARegularFileError = 0x20000001;  // the customer bit: a code of our own
const unsigned long kInvalidDataError = ERROR_INVALID_DATA;
const unsigned long kLockBusyError = ERROR_LOCK_VIOLATION;

namespace {

std::intptr_t Open(const std::string& path, DWORD access, DWORD sharing, DWORD disposition,
                   DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    // A failed open returns INVALID_HANDLE_VALUE, which becomes kClosed. The null security
    // attributes keep child processes from inheriting the handle.
    return reinterpret_cast<std::intptr_t>(
        CreateFileA(path.c_str(), access, sharing, nullptr, disposition, attributes, nullptr));
}

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

// Nobody: no other program may have the file open meanwhile. A folder does not open; a pipe, a
// device or a console opens and is closed again with kNotARegularFileError.
File File::OpenForRead(const std::string& path, Sharing sharing) {
    std::intptr_t handle = kClosed;
    switch (sharing) {
    case Sharing::Nobody:
        handle =
            Open(path, GENERIC_READ, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
        break;
    // Sharing must also admit access already granted, so this open fails while another program has
    // the file open for writing; ReadersAndWriters does not.
    case Sharing::Readers: handle = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING); break;
    case Sharing::ReadersAndWriters:
        handle = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
        break;
    }
    // The failed open is tested first, so its error reaches the constructor unchanged.
    if (handle == kClosed || GetFileType(HandleOf(handle)) == FILE_TYPE_DISK) return File(handle, path);
    CloseHandle(handle);
    // Set after the close, which may change the last error, and before the constructor reads it.
    SetLastSystemError(kNotARegularFileError);
    return File(kClosed, path);
}

File File::Create(const std::string& path, WriteTarget target) {
    // Sharing is 0, so nobody else can open or move the file until it is closed;
    // ReplaceFileDurably therefore closes before it moves.
    return File(Open(path, GENERIC_WRITE, 0, target == WriteTarget::NewOnly ? CREATE_NEW : CREATE_ALWAYS),
                path);
}

File File::OpenToFlush(const std::string& path) {
    // Nothing is written, but FlushFileBuffers needs a handle with write access.
    return File(Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING), path);
}

File File::OpenLockFile(const std::string& path, LockAccess) {
    // Everybody may open the file, so that contenders get as far as LockFileEx, which decides
    // between them. The hidden attribute is given only when the file is made new.
    return File(
        Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
             OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN),
        path);
}

bool File::Read(char* buffer, std::size_t size, std::size_t& count) {
    DWORD done = 0;
    // ReadFile takes a 32-bit size: 4 GiB cast directly would become 0 and look like the end of
    // the file. A larger request is simply a short read.
    const DWORD block = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
    if (!ReadFile(HandleOf(m_handle), buffer, block, &done, nullptr) && GetLastError() != ERROR_HANDLE_EOF) {
        return Failed();
    }
    count = done;
    return true;
}

bool File::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& count) {
    OVERLAPPED at = {};
    // The offset is split in two halves: 0x100000005 gives Offset 5 and OffsetHigh 1. Unlike
    // pread, this read also moves the handle's position.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD done = 0;
    const DWORD block = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
    // A read past the end fails with ERROR_HANDLE_EOF; done stays 0, which is the count promised
    // for it.
    if (!ReadFile(HandleOf(m_handle), buffer, block, &done, &at) && GetLastError() != ERROR_HANDLE_EOF) {
        return Failed();
    }
    count = done;
    return true;
}

std::optional<std::uint64_t> File::Size() {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(HandleOf(m_handle), &size)) {
        Failed();
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool File::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD block = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(HandleOf(m_handle), data, block, &written, nullptr)) return Failed();
        // A success that wrote nothing would repeat this loop forever, so it is made an error.
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return Failed();
        }
        data += written;
        size -= written;
    }
    return true;
}

bool File::Flush() { return FlushFileBuffers(HandleOf(m_handle)) || Failed(); }

bool File::CloseHandle(std::intptr_t handle) { return ::CloseHandle(HandleOf(handle)) != FALSE; }

namespace {

// CopyFileA keeps the write time; it also takes the read-only attribute along, which goes. The
// source is opened first, as every file read is: a pipe or a device is refused by name, where
// CopyFileA would give Wine's FIFOs an invalid parameter.
bool CopyWritable(const std::string& source, const std::string& target, WriteTarget mode) {
    // The File is a temporary that closes at the end of this condition, before the copy starts.
    if (!File::OpenForRead(source, File::Sharing::ReadersAndWriters).IsOpen()) return false;
    if (!CopyFileA(source.c_str(), target.c_str(), mode == WriteTarget::NewOnly)) return false;
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // Cleared before any flush, since FlushFile opens the target for writing and a read-only file
    // refuses that.
    return !(attributes & FILE_ATTRIBUTE_READONLY) ||
           SetFileAttributesA(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
}

}  // namespace

bool CopyFileDurably(const std::string& source, const std::string& target, WriteTarget mode) {
    return CopyWritable(source, target, mode) && FlushFile(target);
}

bool CopyFileUnflushed(const std::string& source, const std::string& target) {
    return CopyWritable(source, target, WriteTarget::NewOnly);
}

bool MoveFileOverDurably(const std::string& source, const std::string& target) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           FALSE;
}

}  // namespace platform
