// What both systems' batch_files share: flushing files one by one, and random bytes as a name.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "maplib/platform/system_error.h"

namespace platform {

std::vector<std::pair<std::size_t, SystemError>> FlushEachFile(const std::vector<std::string>& paths);
// The bytes as lower-case hexadecimal digits.
std::string HexText(const unsigned char* bytes, std::size_t size);

}  // namespace platform
