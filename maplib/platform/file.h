// The import's own file calls: writing many files without waiting for the disk after each, then
// waiting for them all at once, which costs a fraction of one flush per file.
#pragma once
#include <string>

namespace import_files {

// Writes bytes as the file path, replacing a file of that name (never a file a link points to);
// may return before the data is on disk. False on failure, with the reason in LastSystemError().
bool WriteFile(const std::string& path, const std::string& bytes);
// Returns once the data of the file is on disk (fsync, FlushFileBuffers).
bool FlushFile(const std::string& path);

}  // namespace import_files
