// The message-box watcher: finds the box, reads caption, text, icon and owner, answers it.
#include "tests/support/message_box_watcher.h"

namespace {
// A window's caption as the system keeps it. Unlike GetWindowText this sends no message, so
// polling the thread's windows cannot wait on a thread that is not pumping (one that is
// destroying the watcher, say).
std::string Caption(HWND hWnd) {
    wchar_t szWide[256] = L"";
    if (::InternalGetWindowText(hWnd, szWide, ARRAYSIZE(szWide)) == 0) return {};
    char szText[1024] = "";
    if (::WideCharToMultiByte(CP_ACP, 0, szWide, -1, szText, sizeof szText, nullptr, nullptr) == 0) return {};
    return szText;
}

// A control's text; asks the control, so only for the controls of a box that is up.
std::string WindowText(HWND hWnd) {
    char szText[1024] = "";
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

std::string ClassName(HWND hWnd) {
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return szClass;
}

struct Search {
    const std::string* pCaption;  // empty: any caption
    HWND hWndFound;
};

BOOL CALLBACK FindVisibleBox(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<Search*>(lParam);
    if (!::IsWindowVisible(hWnd) || ClassName(hWnd) != "#32770") return TRUE;
    if (!pSearch->pCaption->empty() && Caption(hWnd) != *pSearch->pCaption) return TRUE;
    pSearch->hWndFound = hWnd;
    return FALSE;
}

// The statics of a message box: one shows the icon (SS_ICON), the one with the longest text
// shows the message.
BOOL CALLBACK ReadStatic(HWND hWnd, LPARAM lParam) {
    auto* pSeen = reinterpret_cast<SeenMessageBox*>(lParam);
    if (ClassName(hWnd) != "Static") return TRUE;
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        if (::IsWindowVisible(hWnd))
            pSeen->hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, STM_GETICON, 0, 0));
        return TRUE;
    }
    std::string strText = WindowText(hWnd);
    if (strText.size() > pSeen->strText.size()) pSeen->strText = std::move(strText);
    return TRUE;
}

SeenMessageBox ReadBox(HWND hWndBox) {
    SeenMessageBox seen;
    seen.strCaption = Caption(hWndBox);
    seen.hWndOwner = ::GetWindow(hWndBox, GW_OWNER);
    ::EnumChildWindows(hWndBox, ReadStatic, reinterpret_cast<LPARAM>(&seen));
    return seen;
}
}  // namespace

MessageBoxWatcher::MessageBoxWatcher(std::string strCaption, int nAnswer, std::function<void()> afterAnswer)
    : m_strCaption(std::move(strCaption)),
      m_nAnswer(nAnswer),
      m_afterAnswer(std::move(afterAnswer)),
      m_nThreadId(::GetCurrentThreadId()),
      m_thread([this] { Watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
    m_bStop = true;
    m_thread.join();
}

std::vector<SeenMessageBox> MessageBoxWatcher::TakeSeen() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SeenMessageBox> seen;
    seen.swap(m_seen);
    return seen;
}

HWND MessageBoxWatcher::FindBox() const {
    Search search = {&m_strCaption, nullptr};
    ::EnumThreadWindows(m_nThreadId, FindVisibleBox, reinterpret_cast<LPARAM>(&search));
    return search.hWndFound;
}

void MessageBoxWatcher::Watch() {
    while (!m_bStop) {
        HWND hWndBox = FindBox();
        if (hWndBox == nullptr) {
            ::Sleep(10);
            continue;
        }
        SeenMessageBox seen = ReadBox(hWndBox);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(std::move(seen));
        }
        ::PostMessageA(hWndBox, WM_COMMAND, MAKEWPARAM(m_nAnswer, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hWndBox, m_nAnswer)));
        // Wait until this box has gone, so that it is read and answered once.
        while (::IsWindow(hWndBox) && ::IsWindowVisible(hWndBox) && !m_bStop) ::Sleep(5);
        if (m_afterAnswer && !m_bStop) m_afterAnswer();
    }
}
