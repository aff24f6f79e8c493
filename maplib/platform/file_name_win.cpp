// File names on Windows: UTF-8 decoded, then in the ANSI code page without best-fit substitutes.
#include "maplib/platform/file_name.h"

#include "maplib/platform/ansi_text.h"
#include "maplib/names/text_codes.h"

namespace platform {

std::optional<std::string> FileNameOfUtf8(const std::string& utf8) {
    const auto text = text_codes::DecodeUtf8(utf8);
    return text ? platform::ToAnsi(*text) : std::nullopt;
}

}  // namespace platform
