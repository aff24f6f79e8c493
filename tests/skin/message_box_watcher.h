// Answers the message boxes that a thread shows, from a thread of its own, and keeps their texts.
#pragma once
#include <windows.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MessageBoxWatcher {
public:
    // Watches the message boxes of the calling thread until destroyed.
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    struct Seen {
        std::string strCaption;
        std::string strText;
    };
    std::vector<Seen> TakeSeen();        // the boxes answered so far, oldest first

private:
    void Watch();

    DWORD m_nThreadId;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
    std::thread m_thread;
};
