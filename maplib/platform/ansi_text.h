// Text in the system's ANSI code page (Windows-1252 outside Windows), the code page of map
// titles and of the names the program gives files.
#pragma once
#include <optional>
#include <string>

namespace platform {

// The text in the ANSI code page, or nothing when a character has no exact equivalent there.
std::optional<std::string> ToAnsi(const std::u32string& text);

// The text for a message: every character that has no equivalent there shown as '?'.
std::string ToAnsiForDisplay(const std::u32string& text);

}  // namespace platform
