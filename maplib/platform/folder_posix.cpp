// Making folders: mkdir.
#include <cerrno>
#include <sys/stat.h>

#include "maplib/platform/folder.h"

namespace platform {

bool MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
    errno = EEXIST;
    return false;
}

}  // namespace platform
