// Making and removing folders.
#pragma once
#include <string>

namespace platform {

// Makes the folder (not its parents); true when it is there afterwards, also when it was before.
// False on failure, with the reason in LastSystemError(); a file of that name is a failure.
bool MakeFolder(const std::string& path);
// Removes the folder, which must be empty.
bool RemoveFolder(const std::string& path);

}  // namespace platform
