// Text for messages in the ANSI code page, over the system's conversion.
#include "maplib/platform/ansi_text.h"

namespace platform {

std::string ToAnsiForDisplay(const std::u32string& text) {
    std::string shown;
    for (const char32_t c : text) {
        const auto converted = ToAnsi(std::u32string(1, c));
        shown += converted ? *converted : std::string("?");
    }
    return shown;
}

}  // namespace platform
