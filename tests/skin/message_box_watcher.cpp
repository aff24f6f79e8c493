// MessageBoxWatcher: finds a visible "#32770" window of the watched thread, reads its caption
// and its static text, and presses OK.
#include "message_box_watcher.h"

namespace {

BOOL CALLBACK RememberMessageBox(HWND hWnd, LPARAM lParam)
{
    char szClass[16] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    if (lstrcmpA(szClass, "#32770") != 0 || !IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

HWND FindMessageBox(DWORD nThreadId)
{
    HWND hFound = nullptr;
    EnumThreadWindows(nThreadId, RememberMessageBox, reinterpret_cast<LPARAM>(&hFound));
    return hFound;
}

// The longest text among the box's static controls (the icon's static has none).
std::string MessageText(HWND hBox)
{
    std::string strText;
    for (HWND hChild = GetWindow(hBox, GW_CHILD); hChild != nullptr; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        char szClass[16] = {};
        GetClassNameA(hChild, szClass, sizeof szClass);
        if (lstrcmpiA(szClass, "Static") != 0)
            continue;
        char szText[512] = {};
        GetWindowTextA(hChild, szText, sizeof szText);
        if (lstrlenA(szText) > static_cast<int>(strText.size()))
            strText = szText;
    }
    return strText;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher()
    : m_nThreadId(GetCurrentThreadId()), m_thread(&MessageBoxWatcher::Watch, this)
{
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    m_bStop = true;
    m_thread.join();
}

std::vector<MessageBoxWatcher::Seen> MessageBoxWatcher::TakeSeen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Seen> seen;
    seen.swap(m_seen);
    return seen;
}

void MessageBoxWatcher::Watch()
{
    while (!m_bStop) {
        HWND hBox = FindMessageBox(m_nThreadId);
        if (hBox == nullptr) {
            Sleep(10);
            continue;
        }
        char szCaption[256] = {};
        GetWindowTextA(hBox, szCaption, sizeof szCaption);
        Seen seen{szCaption, MessageText(hBox)};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(seen);
        }
        SendMessageA(hBox, WM_COMMAND, IDOK, 0);
        // Wait until this box has gone, so that it is counted once.
        while (IsWindow(hBox) && IsWindowVisible(hBox) && !m_bStop)
            Sleep(5);
    }
}
