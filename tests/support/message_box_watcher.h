// Reads and answers, from a thread of its own, the message boxes that a thread shows.
#pragma once
#include <windows.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A message box as the user saw it.
struct SeenMessageBox {
    std::string strCaption;
    std::string strText;
    HICON hIcon = nullptr;  // the icon its icon static shows; null when it shows none
    HWND hWndOwner = nullptr;
};

class MessageBoxWatcher {
public:
    // Watches the calling thread until destroyed. Each visible "#32770" window captioned
    // strCaption (any caption when empty) is read, then answered with its button nAnswer; once
    // the box has gone, afterAnswer runs on the watching thread when given.
    explicit MessageBoxWatcher(std::string strCaption = {}, int nAnswer = IDOK,
                               std::function<void()> afterAnswer = nullptr);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // The boxes answered since the last call, oldest first. A box is read before it is answered,
    // so a box whose call has returned is among them.
    std::vector<SeenMessageBox> TakeSeen();

private:
    void Watch();
    HWND FindBox() const;

    const std::string m_strCaption;
    const int m_nAnswer;
    const std::function<void()> m_afterAnswer;
    const DWORD m_nThreadId;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<SeenMessageBox> m_seen;
    std::thread m_thread;
};
