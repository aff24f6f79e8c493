// File names outside Windows are the UTF-8 bytes themselves.
#include "maplib/platform/file_name.h"

namespace platform {

std::optional<std::string> FileNameOfUtf8(const std::string& utf8) { return utf8; }

}  // namespace platform
