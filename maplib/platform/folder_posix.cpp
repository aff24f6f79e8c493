// Making and removing folders: mkdir, rmdir.
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "maplib/platform/folder.h"

namespace platform {

// Treats a folder that is already there as made, so a repeated MakeFolder succeeds.
bool MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat status;
    // stat follows links, so a link to a folder counts as a folder.
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
    errno = EEXIST;
    return false;
}

bool RemoveFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

}  // namespace platform
