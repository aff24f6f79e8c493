// File stamps and the large-piece reader on Windows: the file's information by handle.
#include <windows.h>

#include "maplib/platform/file_stamp.h"
#include "maplib/platform/system_error.h"

namespace platform {

const std::int64_t kStampTicksPerSecond = 10000000;
const char kStampBuild[] = "windows";

namespace {

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

// The stamp of an open file: size, write time and file ID from GetFileInformationByHandle, the
// change time (which no copy keeps) from its basic information.
std::optional<FileStamp> StampOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandle(handle, &info) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return std::nullopt;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(handle) != FILE_TYPE_DISK) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    stamp.writeTime = Ticks(info.ftLastWriteTime);
    stamp.changeTime = static_cast<std::int64_t>(basic.ChangeTime.QuadPart);
    stamp.fileId = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return stamp;
}

HANDLE OpenShared(const std::string& path, DWORD access) {
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

void CloseKeepingError(HANDLE handle) {
    const DWORD saved = GetLastError();
    CloseHandle(handle);
    SetLastError(saved);
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    // Asking for the attributes only: no read access needed, no data touched.
    const HANDLE handle = OpenShared(path, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileStamp> stamp = StampOfHandle(handle);
    CloseKeepingError(handle);
    return stamp;
}

FileReader::~FileReader() { Close(); }

void FileReader::Close() {
    if (m_handle != -1) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

bool FileReader::Open(const std::string& path) {
    Close();
    const HANDLE handle = OpenShared(path, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const std::optional<FileStamp> stamp = StampOfHandle(handle);
    if (!stamp) {
        CloseKeepingError(handle);
        return false;
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    m_path = path;
    m_stamp = *stamp;
    return true;
}

std::size_t FileReader::Read(void* buffer, std::size_t size) {
    DWORD count = 0;
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(reinterpret_cast<HANDLE>(m_handle), buffer, wanted, &count, nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_HANDLE_EOF) throw FileReadError(SystemError::Of(error, m_path));
    }
    return count;
}

bool MarkHidden(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return SetFileAttributesA(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) != 0;
}

}  // namespace platform
