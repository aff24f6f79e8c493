// Progress on the terminal: one line, shown at once and rewritten at most ten times a second.
#include "cli/progress.h"

#include <algorithm>
#include <optional>

#include "cli/command_support.h"
#include "cli/console.h"
#include "cli/transfer_text.h"

namespace {

constexpr std::chrono::milliseconds kInterval{100};
// A rate measured over less than this would say more about the first packets than the transfer.
constexpr std::chrono::milliseconds kRateAfter{500};

}  // namespace

Progress::Progress(std::string what, bool wanted)
    : m_what(std::move(what)),
      m_enabled(wanted && !IsQuiet() && IsTerminal(Stream::Err) && !StdoutIsPipe()),
      m_next(std::chrono::steady_clock::now()) {}

Progress::~Progress() { Clear(); }

void Progress::Clear() {
    if (m_shownLength > 0) {
        ReturnToLineStart(Stream::Err);
        WriteText(Stream::Err, std::string(m_shownLength, ' '));
        ReturnToLineStart(Stream::Err);
    }
    m_shownLength = 0;
}

void Progress::Update(std::size_t done, std::size_t total) {
    if (!m_enabled || !Due(std::chrono::steady_clock::now())) return;
    std::string text = std::to_string(done);
    if (total > 0) text += " of " + std::to_string(total);
    Show(text);
}

void Progress::UpdateBytes(std::uint64_t done, std::uint64_t total) {
    if (!m_enabled) return;
    const auto now = std::chrono::steady_clock::now();
    if (!m_rateStarted || done < m_lastBytes) {
        m_rateStart = now;
        m_rateBase = done;
        m_rateStarted = true;
    }
    m_lastBytes = done;
    if (!Due(now)) return;
    std::optional<double> rate;
    if (now - m_rateStart >= kRateAfter) {
        rate =
            static_cast<double>(done - m_rateBase) / std::chrono::duration<double>(now - m_rateStart).count();
    }
    Show(TransferText(done, total, rate));
}

bool Progress::Due(std::chrono::steady_clock::time_point now) {
    if (now < m_next && m_shownLength > 0) return false;
    m_next = now + kInterval;
    return true;
}

void Progress::Show(const std::string& text) {
    std::string line = m_what + ": " + text;
    const std::size_t length = line.size();
    // A shorter line covers what is left of the longer one before it.
    if (length < m_shownLength) line += std::string(m_shownLength - length, ' ');
    ReturnToLineStart(Stream::Err);
    WriteText(Stream::Err, line);
    m_shownLength = std::max(length, m_shownLength);
}
