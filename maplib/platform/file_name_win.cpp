// File names on Windows: UTF-8 decoded, then in the ANSI code page without best-fit substitutes.
#include "maplib/platform/file_name.h"

#include "maplib/zip/zip_text.h"

namespace platform {

std::optional<std::string> FileNameOfUtf8(const std::string& utf8) {
    const auto text = zip_text::Decode(utf8, true);
    return text ? zip_text::ToAnsi(*text) : std::nullopt;
}

}  // namespace platform
