// A count of work done, shown on stderr while the work lasts, only when stderr is a terminal and
// stdout does not go into a pipe; cleared again at the end.
#pragma once
#include <chrono>
#include <cstddef>
#include <string>

class Progress {
public:
    // wanted false: never shown (the caller's own output shows how far it is).
    explicit Progress(std::string what, bool wanted = true);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // total 0: not known.
    void Update(std::size_t done, std::size_t total = 0);
    // Takes the line away, so that a question can use the terminal; the next Update shows it again.
    void Clear();

private:
    std::string m_what;
    bool m_enabled;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_next;
};
