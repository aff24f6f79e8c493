// Names in zip archives: CP437 or UTF-8 bytes decoded to code points, and code points converted to
// the system's ANSI code page (Windows-1252 outside Windows).
#pragma once
#include <optional>
#include <string>

namespace zip_text {

// The code points of a name stored in CP437 (the zip default) or, with the UTF-8 flag, in UTF-8.
// Nothing when UTF-8 bytes are malformed (overlong forms, surrogates, values above U+10FFFF).
std::optional<std::u32string> Decode(const std::string& bytes, bool utf8);

// The name in the ANSI code page, or nothing when a character has no exact equivalent there.
std::optional<std::string> ToAnsi(const std::u32string& text);

// The name for a message: every character that has no equivalent there shown as '?'.
std::string ToAnsiForDisplay(const std::u32string& text);

}  // namespace zip_text
