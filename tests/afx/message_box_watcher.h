// Watches, from a thread of its own, for a message box of the calling thread, reads it as the
// user sees it and answers it.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <thread>

struct SeenMessageBox {
    bool bFound = false;
    std::string strCaption;
    std::string strText;
    HICON hIcon = nullptr;       // the icon its icon static shows; null when it shows none
    HWND hWndOwner = nullptr;
};

class MessageBoxWatcher {
public:
    // Looks for a visible "#32770" window of this thread captioned strCaption, then presses its
    // button nAnswer, then runs afterAnswer (on the watching thread) when given.
    MessageBoxWatcher(std::string strCaption, int nAnswer, std::function<void()> afterAnswer = nullptr);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Waits for the watch to end (box answered or deadline passed).
    SeenMessageBox Result();

private:
    void Watch();

    std::string m_strCaption;
    int m_nAnswer;
    std::function<void()> m_afterAnswer;
    DWORD m_nThreadId;
    SeenMessageBox m_seen;
    std::thread m_thread;
};
