// The rules of the import for names: which map names can be imported, and which member paths of
// an archive point outside it.
#pragma once
#include <cstddef>
#include <string>

namespace import_names {

// Where the file name part of a path begins: after its last slash or backslash.
std::size_t FileNameStart(const std::string& path);

// Names Windows refuses as file names: devices (also with an extension), a trailing dot or space,
// and characters it does not allow.
bool IsWindowsFileName(const std::string& base);
// A member path that would leave the folder it is unpacked into: absolute, a drive, or "..".
bool PointsOutside(const std::string& path);

}  // namespace import_names
