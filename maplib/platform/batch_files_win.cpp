// Files written in numbers on Windows: RtlGenRandom, MoveFileEx without replacing,
// GetDiskFreeSpaceEx, and FlushFileBuffers on each file, Windows' only way.
#include "maplib/platform/batch_files.h"
#include "maplib/platform/batch_files_common.h"

#include <windows.h>
#include <ntsecapi.h>

namespace platform {

std::string RandomName() {
    unsigned char bytes[8] = {};
    RtlGenRandom(bytes, sizeof bytes);  // on a failure the zeros make a name that creating it new keeps apart
    return HexText(bytes, sizeof bytes);
}

bool NameTaken(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MoveFileNew(const std::string& source, const std::string& target) {
    return MoveFileExA(source.c_str(), target.c_str(), 0) != FALSE;
}

std::optional<std::uint64_t> FreeSpace(const std::string& dir) {
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExA(dir.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
}

std::vector<std::pair<std::size_t, SystemError>> FlushFilesAtOnce(const std::string&,
                                                                  const std::vector<std::string>& paths) {
    return FlushEachFile(paths);
}

}  // namespace platform
