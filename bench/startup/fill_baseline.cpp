// Fill baseline: the least code that does the list's visible work. A dialog with the main
// dialog's template and map list; at start (and on command 1003, the refresh) it enumerates
// the folder named on the command line, reads each .ini to its "Name=" line and adds one
// owner-drawn row per map, with the list's redrawing off during the fill.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/dialog_template.h"

namespace {

constexpr int kFillCommand = 5000;
constexpr int kRefreshCommand = 1003;
constexpr int kList = 1000;

std::string g_mapDir;
std::vector<std::string> g_rows;

std::string BaseName(const std::string& fileName) {
    std::string base = fileName.substr(0, 15);
    const size_t dot = base.find('.', 1);
    if (dot != std::string::npos) base.resize(dot);
    CharLowerBuffA(base.data(), static_cast<DWORD>(base.size()));
    return base;
}

// The line's title when it is the "Name=" line: the line without its first five characters.
bool TakeTitle(std::string line, std::string& title) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("Name=") == std::string::npos) return false;
    title = line.substr(5);
    return true;
}

// The title of the map, reading the .ini line by line up to its "Name=" line.
std::string Title(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string line, title;
    bool found = false;
    char block[4096];
    DWORD read = 0;
    while (!found && ReadFile(file, block, sizeof block, &read, nullptr) && read > 0) {
        for (DWORD i = 0; i < read && !found; ++i) {
            if (block[i] != '\n') {
                line += block[i];
                continue;
            }
            found = TakeTitle(line, title);
            line.clear();
        }
    }
    if (!found) TakeTitle(line, title);  // a last line without a line feed
    CloseHandle(file);
    return title;
}

void Fill(HWND dialog) {
    HWND list = GetDlgItem(dialog, kList);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    g_rows.clear();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((g_mapDir + "\\*.ini").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string row = BaseName(found.cFileName);
            const std::string title = Title(g_mapDir + "\\" + found.cFileName);
            if (!title.empty()) row += "  :  " + title;
            g_rows.push_back(row);
            SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(g_rows.size() - 1));
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
}

void DrawRow(const DRAWITEMSTRUCT& item) {
    if (item.itemID >= g_rows.size()) return;
    const std::string& text = g_rows[item.itemID];
    SetBkColor(item.hDC, RGB(4, 0, 0));
    SetTextColor(item.hDC, RGB(10, 255, 10));
    ExtTextOutA(item.hDC, item.rcItem.left + 1, item.rcItem.top + 1, ETO_OPAQUE, nullptr, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
}

INT_PTR CALLBACK ListDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: PostMessageA(hwnd, WM_COMMAND, kFillCommand, 0); return TRUE;
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 18; return TRUE;
    case WM_DRAWITEM: DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_CTLCOLORLISTBOX: return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH));
    case WM_COMMAND:
        if (wParam == kFillCommand || wParam == kRefreshCommand) {
            Fill(hwnd);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(hwnd, 0);
        }
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    g_mapDir = commandLine;
    if (!g_mapDir.empty() && g_mapDir.front() == '"') g_mapDir = g_mapDir.substr(1, g_mapDir.size() - 2);
    const e2e::DialogTemplateBuilder shape = e2e::MainDialogShape(L"Mebrin's TaldrinMap Utility", true);
    return DialogBoxIndirectParamW(instance, shape.Get(), nullptr, ListDialogProc, 0) == -1;
}
