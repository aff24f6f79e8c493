// Files written in numbers outside Windows: getrandom, renameat2 without replacing, statvfs, syncfs.
#include "maplib/platform/batch_files.h"
#include "maplib/platform/batch_files_common.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "maplib/platform/file.h"

namespace platform {

namespace {

// File systems on which syncfs may flush nothing or report nothing: network and FUSE ones.
bool IsRemoteOrFuse(long type) {
    const long kRemote[] = {NFS_SUPER_MAGIC,
                            SMB_SUPER_MAGIC,
                            static_cast<long>(0xFF534D42) /* CIFS */,
                            static_cast<long>(0xFE534D42) /* SMB2 */,
                            0x65735546 /* FUSE */,
                            V9FS_MAGIC,
                            CEPH_SUPER_MAGIC,
                            AFS_SUPER_MAGIC,
                            CODA_SUPER_MAGIC,
                            0x7461636f /* OCFS2 */,
                            0x47504653 /* GPFS */,
                            0x0BD00BD0 /* Lustre */};
    for (const long remote : kRemote) {
        if (type == remote) return true;
    }
    return false;
}

// syncfs reports writeback errors to its caller since Linux 5.8.
bool KernelReportsSyncfsErrors() {
    utsname name;
    int major = 0, minor = 0;
    return uname(&name) == 0 && std::sscanf(name.release, "%d.%d", &major, &minor) == 2 &&
           (major > 5 || (major == 5 && minor >= 8));
}

}  // namespace

std::string RandomName() {
    unsigned char bytes[8] = {};
    for (std::size_t done = 0; done < sizeof bytes;) {
        const ssize_t got = getrandom(bytes + done, sizeof bytes - done, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the zeros left make a name that creating it new still keeps apart
        done += static_cast<std::size_t>(got);
    }
    return HexText(bytes, sizeof bytes);
}

bool NameTaken(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// Where the file system has no rename that refuses to replace, a look first: the caller holds
// the folder's lock, so only a program other than ours could slip a file in between.
bool MoveFileNew(const std::string& source, const std::string& target) {
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    struct stat status;
    if (lstat(target.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(source.c_str(), target.c_str()) == 0;
}

std::optional<std::uint64_t> FreeSpace(const std::string& dir) {
    struct statvfs status;
    if (statvfs(dir.c_str(), &status) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

std::vector<std::pair<std::size_t, SystemError>> FlushFilesAtOnce(const std::string& dir,
                                                                  const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    struct statfs system;
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        const bool whole = KernelReportsSyncfsErrors() && fstatfs(fd, &system) == 0 &&
                           !IsRemoteOrFuse(static_cast<long>(system.f_type)) && syncfs(fd) == 0;
        close(fd);
        if (whole) return {};
    }
    return FlushEachFile(paths);
}

}  // namespace platform
