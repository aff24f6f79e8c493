// Files written in numbers, as an import writes them: random names for files made new, moves that
// never replace a file, the free space of a disk, and waiting for many files' data at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "maplib/platform/system_error.h"

namespace platform {

// 16 lower-case hexadecimal digits from the system's random source (getrandom, RtlGenRandom).
std::string RandomName();

// Whether anything has this name: a file, a folder, or a link, even one to nowhere (never followed).
bool NameTaken(const std::string& path);

// Moves source to target, failing when a file or link is at target already. False on failure,
// with the reason in LastSystemError().
bool MoveFileNew(const std::string& source, const std::string& target);

// The bytes the user may still write on the disk of the folder; nothing when the system cannot tell.
std::optional<std::uint64_t> FreeSpace(const std::string& dir);

// Returns once the data of the files, all in dir and written without flushing, is on disk.
// Natively one syncfs of dir's file system where the kernel reports writeback errors to it (Linux
// 5.8 and later) and the file system is a local one; else, and to name the file when syncfs
// fails, each file flushed on its own (Windows: always). The failures, by index in paths.
std::vector<std::pair<std::size_t, SystemError>> FlushFilesAtOnce(const std::string& dir,
                                                                  const std::vector<std::string>& paths);

}  // namespace platform
