// A folder named on the command line, made absolute so that it means the same from anywhere.
#pragma once
#include <optional>
#include <string>

// The absolute path of an existing folder (links on the way are kept, not resolved); nothing when
// it is not a folder, with the system's text in error.
std::optional<std::string> AbsoluteFolder(const std::string& path, std::string& error);
