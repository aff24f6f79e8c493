// The ANSI code page outside Windows: Windows-1252, the code page of Western European Windows.
#include "maplib/platform/ansi_text.h"

#include "maplib/names/text_codes.h"

namespace platform {

std::optional<std::string> ToAnsi(const std::u32string& text) {
    std::string converted;
    converted.reserve(text.size());
    for (const char32_t c : text) {
        const auto byte = text_codes::Cp1252OfCodePoint(c);
        if (!byte) return std::nullopt;
        converted.push_back(*byte);
    }
    return converted;
}

}  // namespace platform
