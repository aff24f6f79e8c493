// What files do the same way on every system: owning the handle, keeping the error, and the
// whole-file reads and writes.
#include "maplib/platform/file.h"

#include <utility>

#include "maplib/platform/platform.h"

namespace platform {

// Keeps each handle with one owner: a move swaps kClosed into the File that gives it up, so the
// handle is not closed twice. Failures are noted in m_error as they happen, and the whole-file
// functions chain their steps with &&, so the first failure ends the work. The File then closes
// itself on return without changing the last system error, where the caller finds the reason.
const char kNotARegularFileText[] = "Not a regular file (a FIFO, a device or a socket): it is never read.";

File::File(std::intptr_t handle, const std::string& path) : m_handle(handle), m_path(path) {
    // Holds only right after the open call, while the last system error is still that call's.
    if (m_handle == kClosed) m_error = LastSystemError();
}

File::~File() { CloseKeepingError(); }

File::File(File&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kClosed)),
      m_path(std::move(other.m_path)),
      m_error(other.m_error) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        CloseKeepingError();
        m_handle = std::exchange(other.m_handle, kClosed);
        m_path = std::move(other.m_path);
        m_error = other.m_error;
    }
    return *this;
}

bool File::Failed() {
    m_error = LastSystemError();
    return false;
}

bool File::Close() {
    if (!IsOpen()) return true;
    // The handle is given up before the result is known, so the destructor does not close it again
    // after a failed close.
    const bool closed = CloseHandle(std::exchange(m_handle, kClosed));
    return closed || Failed();
}

void File::CloseKeepingError() {
    if (!IsOpen()) return;
    const unsigned long saved = LastSystemError();
    CloseHandle(std::exchange(m_handle, kClosed));
    SetLastSystemError(saved);
}

bool WriteFileDurably(const std::string& path, const std::string& bytes, WriteTarget mode) {
    File file = File::Create(path, mode);
    return file.IsOpen() && file.Write(bytes) && file.Flush() && file.Close();
}

bool WriteFileUnflushed(const std::string& path, const std::string& bytes) {
    File file = File::Create(path, WriteTarget::Replace);
    return file.IsOpen() && file.Write(bytes) && file.Close();
}

bool FlushFile(const std::string& path) {
    File file = File::OpenToFlush(path);
    return file.IsOpen() && file.Flush() && file.Close();
}

std::optional<SystemError> ReplaceFileDurably(const std::string& path, const std::string& bytes,
                                              const std::string& temporary) {
    File file = File::Create(temporary, WriteTarget::NewOnly);
    // Nothing is deleted here: a temporary that was already there is not this call's.
    if (!file.IsOpen()) return file.Error();
    if (file.Write(bytes) && file.Flush() && file.Close() && MoveFileOverDurably(temporary, path)) {
        return std::nullopt;
    }
    // Taken before the clean-up, which may change the last system error.
    const SystemError error = SystemError::Last(path);
    // Closes a temporary that a failed write or flush left open; on Windows it is open without
    // sharing and could not be deleted.
    file = File();
    DeleteFileAt(temporary);  // best effort; after a moved file there is nothing to delete
    return error;
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxSize, SystemError* error) {
    File file = File::OpenForRead(path);
    std::string bytes;
    char buffer[4096];
    for (std::size_t count = 0; file.IsOpen() && file.Read(buffer, sizeof buffer, count);) {
        if (count == 0) return bytes;
        // With maxSize 5000, reads of 4096 and 904 bytes pass, and one byte more is refused.
        if (bytes.size() + count > maxSize) {
            if (error) *error = SystemError::Of(kInvalidDataError, path);
            return std::nullopt;
        }
        bytes.append(buffer, count);
    }
    if (error) *error = file.Error();
    return std::nullopt;
}

}  // namespace platform
