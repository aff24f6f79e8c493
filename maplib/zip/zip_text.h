// Names in zip archives: CP437 or UTF-8 bytes decoded to code points (platform::ToAnsi takes them
// on to the system's code page).
#pragma once
#include <optional>
#include <string>

namespace zip_text {

// The code points of a name stored in CP437 (the zip default) or, with the UTF-8 flag, in UTF-8.
// Nothing when UTF-8 bytes are malformed (overlong forms, surrogates, values above U+10FFFF).
std::optional<std::u32string> Decode(const std::string& bytes, bool utf8);

}  // namespace zip_text
