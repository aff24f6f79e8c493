// Absolute folder paths outside Windows: joined to the working folder, "." and empty parts dropped.
#include "cli/folder_path.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "maplib/platform/system_error.h"

namespace {

// Checks the folder with stat, puts the working folder before a relative path, and rebuilds the
// text part by part. A ".." stays in the result: removing it with the part before it could lead
// elsewhere when that part is a link.
std::optional<std::string> WorkingFolder() {
    std::string buffer(4096, '\0');
    while (!getcwd(&buffer[0], buffer.size())) {
        // ERANGE means the buffer is too small, so it doubles from 4096; any other error ends the
        // search.
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.c_str());
}

}  // namespace

std::optional<std::string> AbsoluteFolder(const std::string& path, std::string& error) {
    struct stat status;
    const bool found = stat(path.c_str(), &status) == 0;
    if (!found || !S_ISDIR(status.st_mode)) {
        error = SystemErrorText(found ? ENOTDIR : LastSystemError());
        return std::nullopt;
    }
    std::string joined = path;
    // An empty path has already failed in stat, so front() has a character to read.
    if (path.front() != '/') {
        const auto working = WorkingFolder();
        if (!working) {
            error = SystemErrorText(LastSystemError());
            return std::nullopt;
        }
        joined = *working + "/" + path;
    }
    std::string absolute;
    // "/a//b/." gives "/a/b"; "/" has no parts left and is put back at the end.
    for (std::size_t start = 0; start <= joined.size();) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (!part.empty() && part != ".") absolute += "/" + part;
        start = end + 1;
    }
    return absolute.empty() ? "/" : absolute;
}
