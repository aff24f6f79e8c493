// On Windows the user's text is the system's ANSI code page, as titles and file names already are.
#include "cli/text_codec.h"

#include "cli/wide_text_win.h"

std::wstring WideText(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string UserTextOfAnsi(const std::string& ansi) { return ansi; }

std::string UserTextOfFileName(const std::string& name) { return name; }

std::vector<std::string> FileNamesOfUserText(const std::string& text) { return {text}; }

std::string Utf8OfUserText(const std::string& text) {
    const std::wstring wide = WideText(CP_ACP, text);
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], length, nullptr,
                            nullptr);
    return utf8;
}
