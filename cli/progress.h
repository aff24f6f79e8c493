// A count of work done, shown on stderr while the work lasts, only when stderr is a terminal and
// stdout does not go into a pipe; cleared again at the end.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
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
    // Bytes of a transfer, with its rate since it began; a count that goes back (the transfer
    // begun again elsewhere) begins the rate again.
    void UpdateBytes(std::uint64_t done, std::uint64_t total);
    // Takes the line away, so that a question can use the terminal; the next Update shows it again.
    void Clear();

private:
    bool Due(std::chrono::steady_clock::time_point now);
    void Show(const std::string& text);

    std::string m_what;
    bool m_enabled;
    std::size_t m_shownLength = 0;  // of the line on the terminal, 0 when none is
    std::chrono::steady_clock::time_point m_next;
    std::chrono::steady_clock::time_point m_rateStart;
    std::uint64_t m_rateBase = 0;   // bytes done when the rate's measure began
    std::uint64_t m_lastBytes = 0;  // the count of the last UpdateBytes
    bool m_rateStarted = false;
};
