// Replacing several files at once: every target takes its new contents, or none of them changes.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct FileReplacement {
    std::string source;  // copied, never changed
    std::string target;  // replaced, or made when missing
};

// Copies each source beside its target under a temporary name, checks that each existing target
// could be written over and keeps a copy of it, then moves the new files into place, restoring
// the earlier targets when a move fails. Returns the system error code of the first failure, or
// nothing when every target was replaced. No temporary file remains, except the saved copy of an
// earlier target that could not be put back, which is then its only copy.
std::optional<unsigned long> ReplaceFileSet(const std::vector<FileReplacement>& replacements);
