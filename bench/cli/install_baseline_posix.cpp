// The least code of the install baseline natively: read, write and fsync; stat.
#include "bench/cli/install_baseline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

bool CopyDurably(const char* source, const char* target) {
    const int in = open(source, O_RDONLY);
    if (in < 0) return false;
    // O_TRUNC empties an existing target, so no tail of a longer old file remains.
    const int out = open(target, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return false;
    static char buffer[1 << 16];
    ssize_t count;
    while ((count = read(in, buffer, sizeof buffer)) > 0) {
        if (write(out, buffer, static_cast<std::size_t>(count)) != count) return false;
    }
    close(in);
    // The loop ends with 0 at the end of the file or -1 on a failed read; fsync needs the open
    // descriptor, so it precedes close.
    return count == 0 && fsync(out) == 0 && close(out) == 0;
}

bool SameSizeAndTime(const char* a, const char* b) {
    struct stat first, second;
    // If either stat fails the answer is false, before any unfilled field is read.
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_size == second.st_size &&
           first.st_mtim.tv_sec == second.st_mtim.tv_sec && first.st_mtim.tv_nsec == second.st_mtim.tv_nsec;
}
