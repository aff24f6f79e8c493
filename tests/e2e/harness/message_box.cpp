// Reading and answering message boxes; the icon is recognised by its pixels, compared with
// the system's own icons drawn here on the same background.
#include "tests/e2e/harness/message_box.h"

#include <algorithm>

#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/support/pixel_capture.h"

namespace e2e {
namespace {

bool IsIconStatic(HWND hwnd) {
    return ClassName(hwnd) == "Static" && (GetWindowLongA(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

Image DrawnIcon(LPCSTR id, int width, int height, COLORREF background) {
    Canvas canvas(width, height, background);
    DrawIcon(canvas.Dc(), 0, 0, LoadIconA(nullptr, id));
    return canvas.Pixels();
}

// Colours compared by which channels are strong: a palette display shows the icons' colours
// only approximately, but keeps yellow yellow and blue blue.
bool SameColourClass(COLORREF a, COLORREF b) {
    const auto strong = [](COLORREF c) {
        return (GetRValue(c) >= 128) | (GetGValue(c) >= 128) << 1 | (GetBValue(c) >= 128) << 2;
    };
    return strong(a) == strong(b);
}

// Share of the icon's opaque pixels that the screen does not show (drawn on black and on white,
// the opaque pixels are those that come out alike). The background is left out: on a palette
// display it is dithered.
double Mismatch(const Image& shown, LPCSTR id) {
    const Image onBlack = DrawnIcon(id, shown.width, shown.height, RGB(0, 0, 0));
    const Image onWhite = DrawnIcon(id, shown.width, shown.height, RGB(255, 255, 255));
    size_t opaque = 0, differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i) {
        if (onBlack.pixels[i] != onWhite.pixels[i]) continue;
        ++opaque;
        if (!SameColourClass(onBlack.pixels[i], shown.pixels[i])) ++differing;
    }
    return opaque ? static_cast<double>(differing) / opaque : 1.0;
}

// The candidate that the shown pixels resemble clearly best.
BoxIcon MatchIcon(const Image& shown) {
    const struct {
        BoxIcon icon;
        LPCSTR id;
    } candidates[] = {
        {BoxIcon::Exclamation, IDI_EXCLAMATION},
        {BoxIcon::Information, IDI_ASTERISK},
        {BoxIcon::Question, IDI_QUESTION},
        {BoxIcon::Error, IDI_HAND},
    };
    BoxIcon best = BoxIcon::Unknown;
    double lowest = 1.0, secondLowest = 1.0;
    for (const auto& candidate : candidates) {
        const double mismatch = Mismatch(shown, candidate.id);
        if (mismatch < lowest) {
            secondLowest = lowest;
            lowest = mismatch;
            best = candidate.icon;
        } else if (mismatch < secondLowest) {
            secondLowest = mismatch;
        }
    }
    return lowest <= 0.1 && lowest * 2 < secondLowest ? best : BoxIcon::Unknown;
}

// The box may just have appeared: its icon is given a moment to be drawn.
BoxIcon RecogniseIcon(HWND iconStatic) {
    BoxIcon icon = BoxIcon::Unknown;
    WaitUntil(
        [&] {
            const Image shown = CaptureScreen(ClientScreenRect(iconStatic));
            return !shown.pixels.empty() && (icon = MatchIcon(shown)) != BoxIcon::Unknown;
        },
        3000);
    return icon;
}

std::optional<MessageBoxView> Read(HWND hwnd) {
    MessageBoxView box;
    box.hwnd = hwnd;
    char caption[256] = "";
    GetWindowTextA(hwnd, caption, sizeof caption);
    box.caption = caption;
    std::vector<std::pair<LONG, std::string>> buttons;
    for (HWND child : ChildWindows(hwnd)) {
        if (!IsWindowVisible(child)) continue;
        const std::string kind = ClassName(child);
        if (kind == "Button") {
            buttons.emplace_back(WindowScreenRect(child).left, WithoutMnemonics(ControlText(child)));
        } else if (IsIconStatic(child)) {
            box.icon = RecogniseIcon(child);
        } else if (kind == "Static") {
            box.text = ControlText(child);
        }
    }
    if (box.text.empty()) return std::nullopt;
    std::sort(buttons.begin(), buttons.end());
    for (auto& button : buttons) box.buttons.push_back(button.second);
    return box;
}

}  // namespace

const char* IconName(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::None: return "none";
    case BoxIcon::Exclamation: return "exclamation";
    case BoxIcon::Information: return "information";
    case BoxIcon::Question: return "question";
    case BoxIcon::Error: return "error";
    case BoxIcon::Unknown: break;
    }
    return "unknown";
}

std::optional<MessageBoxView> FindMessageBox(DWORD processId, const char* caption) {
    HWND hwnd = FindTopLevel(processId, "#32770", caption);
    return hwnd ? Read(hwnd) : std::nullopt;
}

std::optional<MessageBoxView> WaitForMessageBox(DWORD processId, const char* caption, DWORD timeoutMs) {
    std::optional<MessageBoxView> box;
    WaitUntil([&] { return (box = FindMessageBox(processId, caption)).has_value(); }, timeoutMs);
    return box;
}

bool ClickButton(const MessageBoxView& box, const std::string& buttonText) {
    for (HWND child : ChildWindows(box.hwnd)) {
        if (ClassName(child) != "Button" || !IsWindowVisible(child)) continue;
        if (WithoutMnemonics(ControlText(child)) != buttonText) continue;
        BringToFront(box.hwnd);
        Click(CentreOf(WindowScreenRect(child)));
        return true;
    }
    return false;
}

}  // namespace e2e
