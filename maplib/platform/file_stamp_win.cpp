// File stamps on Windows: the file's information by handle.
#include <windows.h>

#include "maplib/platform/file_stamp.h"

namespace platform {

const std::int64_t kStampTicksPerSecond = 10000000;
const char kStampBuild[] = "windows";

namespace {

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

// Size, write time and file ID from GetFileInformationByHandle; the change time, which no copy
// keeps, from the file's basic information.
std::optional<FileStamp> StampOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandle(handle, &info) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return std::nullopt;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(handle) != FILE_TYPE_DISK) {
        SetLastSystemError(kNotAFileError);
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    stamp.writeTime = Ticks(info.ftLastWriteTime);
    stamp.changeTime = static_cast<std::int64_t>(basic.ChangeTime.QuadPart);
    stamp.fileId = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return stamp;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    // The attributes only: no read access needed, no data touched, nobody else kept out.
    const HANDLE handle = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileStamp> stamp = StampOfHandle(handle);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(error);
    return stamp;
}

std::optional<FileStamp> StampOf(const File& file) {
    return StampOfHandle(reinterpret_cast<HANDLE>(file.Native()));
}

bool MarkHidden(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return SetFileAttributesA(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) != 0;
}

}  // namespace platform
