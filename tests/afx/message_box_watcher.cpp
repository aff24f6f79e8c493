// The message-box watcher: finds the box, reads caption, text, icon and owner, answers it.
#include "message_box_watcher.h"
#include <chrono>

namespace {
// Polls the windows of the thread that built the watcher until a visible dialog-class window with
// the wanted caption turns up, then copies its details, presses a button and runs the callback.
// The polling has a thread of its own because the watched thread is blocked in the box. m_seen is
// written by that thread and read by Result after the join, so it needs no lock.
std::string WindowText(HWND hWnd)
{
    char szText[1024] = "";
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

std::string ClassName(HWND hWnd)
{
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return szClass;
}

struct Search {
    const std::string* pCaption;
    HWND hWndFound;
};

BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<Search*>(lParam);
    // Ordinary dialogs share the class "#32770", so the caption has to tell the box apart.
    if (::IsWindowVisible(hWnd) && ClassName(hWnd) == "#32770" && WindowText(hWnd) == *pSearch->pCaption) {
        pSearch->hWndFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The statics of a message box: one shows the icon (SS_ICON), another the text.
BOOL CALLBACK ReadStatic(HWND hWnd, LPARAM lParam)
{
    auto* pSeen = reinterpret_cast<SeenMessageBox*>(lParam);
    if (ClassName(hWnd) != "Static")
        return TRUE;
    // The mask drops unrelated style bits: 0x50000003 & 0x1F gives 3, which is SS_ICON. A hidden
    // icon static leaves hIcon null.
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        if (::IsWindowVisible(hWnd))
            pSeen->hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, STM_GETICON, 0, 0));
    } else if (pSeen->strText.empty()) {
        pSeen->strText = WindowText(hWnd);
    }
    return TRUE;
}
}  // namespace

// m_thread is declared last and so initialised last; Watch may read the other members from its
// first moment.
MessageBoxWatcher::MessageBoxWatcher(std::string strCaption, int nAnswer, std::function<void()> afterAnswer)
    : m_strCaption(std::move(strCaption)), m_nAnswer(nAnswer), m_afterAnswer(std::move(afterAnswer)),
      m_nThreadId(::GetCurrentThreadId()), m_thread([this] { Watch(); })
{
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    if (m_thread.joinable())
        m_thread.join();
}

SeenMessageBox MessageBoxWatcher::Result()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}

void MessageBoxWatcher::Watch()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    Search search = {&m_strCaption, nullptr};
    while (search.hWndFound == nullptr && std::chrono::steady_clock::now() < deadline) {
        ::EnumThreadWindows(m_nThreadId, FindBox, reinterpret_cast<LPARAM>(&search));
        if (search.hWndFound == nullptr)
            ::Sleep(20);
    }
    // On a timeout bFound stays false and the callback does not run.
    if (search.hWndFound == nullptr)
        return;
    HWND hWndBox = search.hWndFound;
    // Reading comes before the answer, since the button press closes the box.
    m_seen.bFound = true;
    m_seen.strCaption = WindowText(hWndBox);
    m_seen.hWndOwner = ::GetWindow(hWndBox, GW_OWNER);
    ::EnumChildWindows(hWndBox, ReadStatic, reinterpret_cast<LPARAM>(&m_seen));
    ::PostMessageA(hWndBox, WM_COMMAND, MAKEWPARAM(m_nAnswer, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hWndBox, m_nAnswer)));
    if (m_afterAnswer)
        m_afterAnswer();
}
