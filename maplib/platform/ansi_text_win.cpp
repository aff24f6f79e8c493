// The ANSI code page on Windows: the system's own, without best-fit substitutes.
#include "maplib/platform/ansi_text.h"

#include <windows.h>

namespace platform {

std::optional<std::string> ToAnsi(const std::u32string& text) {
    std::wstring wide;
    for (const char32_t c : text) {
        if (c == 0) return std::nullopt;  // WideCharToMultiByte would end the text there
        if (c < 0x10000) {
            wide.push_back(static_cast<wchar_t>(c));
        } else {
            wide.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    if (wide.empty()) return std::string();
    const int wideLength = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), wideLength, nullptr, 0,
                                           nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string converted(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), wideLength, &converted[0], length,
                            nullptr, &usedDefault) != length ||
        usedDefault) {
        return std::nullopt;
    }
    // Without best fit a character may still map to a look-alike in a multi-byte code page: convert
    // back and keep only an exact round trip.
    const int backLength =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, converted.c_str(), length, nullptr, 0);
    std::wstring back(static_cast<std::size_t>(backLength > 0 ? backLength : 0), L'\0');
    if (backLength <= 0 ||
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, converted.c_str(), length, &back[0], backLength) !=
            backLength ||
        back != wide) {
        return std::nullopt;
    }
    return converted;
}

}  // namespace platform
