// Finding and reading the windows of another process.
#include "tests/e2e/harness/window_query.h"

#include "tests/e2e/harness/wait.h"

namespace e2e {
namespace {

// Collects windows by enumeration and reads their class, text and place. The enumeration callbacks
// receive their collecting object through LPARAM, which lives on the caller's stack until the
// enumeration returns. FindTopLevel filters such a snapshot by class and caption, and
// WaitForTopLevel takes new ones until a window matches or time runs out.
struct TopLevelSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<TopLevelSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    // Hidden windows are left out, so a window counts as found only once it is shown.
    if (owner == search->processId && IsWindowVisible(hwnd)) search->found.push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId) {
    TopLevelSearch search{processId, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindTopLevel(DWORD processId, const char* className, const char* caption) {
    for (HWND hwnd : TopLevelWindows(processId)) {
        if (ClassName(hwnd) != className) continue;
        char text[512] = "";
        GetWindowTextA(hwnd, text, sizeof text);
        // A null caption matches any window of the class, an empty one only a window without a
        // title.
        if (!caption || std::string(text) == caption) return hwnd;
    }
    return nullptr;
}

HWND WaitForTopLevel(DWORD processId, const char* className, const char* caption, DWORD timeoutMs) {
    HWND found = nullptr;
    // The condition stores each search's result, so found is null after a timeout.
    WaitUntil([&] { return (found = FindTopLevel(processId, className, caption)) != nullptr; }, timeoutMs);
    return found;
}

// EnumChildWindows goes down through all levels, so children of children are included.
std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::string ClassName(HWND hwnd) {
    char name[256] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string ControlText(HWND hwnd) {
    char text[2048] = "";
    DWORD_PTR copied = 0;
    // The time limit keeps a hung program from blocking the caller; the result is then empty, just
    // as for a control without text.
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                             5000, &copied))
        return {};
    return std::string(text, copied);
}

std::string WithoutMnemonics(const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != '&') plain += c;
    return plain;
}

RECT WindowScreenRect(HWND hwnd) {
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    return rect;
}

RECT ClientScreenRect(HWND hwnd) {
    RECT rect = {};
    GetClientRect(hwnd, &rect);
    // Converts both corners at once, reading the RECT as two POINTs.
    MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT CentreOf(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

}  // namespace e2e
