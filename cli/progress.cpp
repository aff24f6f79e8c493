// Progress on the terminal: one line, shown at once and rewritten at most ten times a second.
#include "cli/progress.h"

#include "cli/command_support.h"
#include "cli/console.h"

namespace {

constexpr std::chrono::milliseconds kInterval{100};

}  // namespace

Progress::Progress(std::string what, bool wanted)
    : m_what(std::move(what)),
      m_enabled(wanted && !IsQuiet() && IsTerminal(Stream::Err) && !StdoutIsPipe()),
      m_next(std::chrono::steady_clock::now()) {}

Progress::~Progress() { Clear(); }

void Progress::Clear() {
    if (m_shown) {
        ReturnToLineStart(Stream::Err);
        WriteText(Stream::Err, std::string(m_what.size() + 48, ' '));
        ReturnToLineStart(Stream::Err);
    }
    m_shown = false;
}

void Progress::Update(std::size_t done, std::size_t total) {
    if (!m_enabled) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < m_next && m_shown) return;
    m_next = now + kInterval;
    m_shown = true;
    std::string line = m_what + ": " + std::to_string(done);
    if (total > 0) line += " of " + std::to_string(total);
    ReturnToLineStart(Stream::Err);
    WriteText(Stream::Err, line);
}
