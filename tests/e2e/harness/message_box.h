// Message boxes of the program under test: what they say, which icon and buttons they show.
#pragma once
#include <windows.h>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

enum class BoxIcon { None, Exclamation, Information, Question, Error, Unknown };
const char* IconName(BoxIcon icon);

struct MessageBoxView {
    HWND hwnd = nullptr;
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;  // visible buttons, texts without '&', left to right
    BoxIcon icon = BoxIcon::None;
};

// A visible message box (dialog class, the given caption, a static text) of the process.
std::optional<MessageBoxView> FindMessageBox(DWORD processId, const char* caption);
std::optional<MessageBoxView> WaitForMessageBox(DWORD processId, const char* caption, DWORD timeoutMs);

// Clicks the button with that text (without '&') with the mouse; false when it has none.
bool ClickButton(const MessageBoxView& box, const std::string& buttonText);

}  // namespace e2e
