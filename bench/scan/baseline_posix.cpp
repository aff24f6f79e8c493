// The baseline scan with POSIX calls: readdir, open, read, close.
#include "bench/scan/baseline.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

std::size_t BaselineScan(const std::string& mapDir) {
    std::size_t titles = 0;
    DIR* dir = opendir(mapDir.c_str());
    if (!dir) return 0;
    char buffer[4096];
    while (const dirent* entry = readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        // The length test comes first, since stepping back four characters in a shorter name would
        // point before its start. Case is ignored, so "A.INI" counts too.
        if (length < 4 || strcasecmp(entry->d_name + length - 4, ".ini") != 0) continue;
        const int fd = open((mapDir + "/" + entry->d_name).c_str(), O_RDONLY);
        if (fd < 0) continue;
        ssize_t count;
        while ((count = read(fd, buffer, sizeof buffer)) > 0) {
            // The search is bounded by the byte count because read adds no terminating zero.
            // Leaving at the first hit counts a file once at most.
            if (memmem(buffer, static_cast<std::size_t>(count), "Name=", 5)) {
                ++titles;
                break;
            }
        }
        close(fd);
    }
    closedir(dir);
    return titles;
}
