// On Windows the user's text is the system's ANSI code page, as titles and file names already are.
#include "cli/text_codec.h"

#include "cli/text_escape.h"
#include "cli/wide_text_win.h"

namespace {

// Whether the single byte is a control character in the ANSI code page: C0 and DEL are in every
// code page; bytes from 0x80 to 0x9F are where the code page maps them to C1 controls (the five
// bytes Windows-1252 leaves unassigned), never when they lead a double-byte character.
bool IsControlByte(unsigned char byte) {
    if (byte < 0x80) return IsEscapedControl(byte);
    if (byte > 0x9F || IsDBCSLeadByte(byte)) return false;
    const char narrow = static_cast<char>(byte);
    wchar_t wide = 0;
    return MultiByteToWideChar(CP_ACP, 0, &narrow, 1, &wide, 1) == 1 && IsEscapedControl(wide);
}

}  // namespace

std::wstring WideText(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string UserText(const std::string& text) { return text; }

std::string ShownText(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsDBCSLeadByte(byte) && i + 1 < text.size()) {
            shown.append(text, i++, 2);  // a trail byte is never a control character
        } else if (IsControlByte(byte)) {
            shown += EscapedByte(byte);
        } else {
            shown += text[i];
        }
    }
    return shown;
}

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
