// File names from UTF-8 text (a map index's names): on Windows in the ANSI code page, as the
// programs' file calls take them; elsewhere the UTF-8 bytes themselves.
#pragma once
#include <optional>
#include <string>

namespace platform {

// Nothing when the name has characters the file calls cannot take (Windows: not in the code page).
std::optional<std::string> FileNameOfUtf8(const std::string& utf8);

}  // namespace platform
