// Finding a map's title in its .ini file's pieces, keeping no more of a line than its start, and
// of its end the few characters a key split between pieces needs.
#include "maplib/map_title.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

const std::string_view kTitleKey = "Name=";
const std::size_t kTitleCut = 5;  // the title is its line without the first five characters
// The start of a line that is kept: the cut, the longest title, and one character more, which
// tells whether a carriage return at the title's end comes before the line feed.
const std::size_t kHeadLimit = kTitleCut + TitleReader::kTitleLimit + 1;

}  // namespace

void TitleReader::Take(const char* data, std::size_t size) {
    while (size > 0 && !m_done) {
        // Until the key is found, no byte beyond the read limit counts, however the pieces fall;
        // once it is, only the rest of its line's start is still taken.
        std::size_t piece = size;
        if (!m_found) piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, kReadLimit - m_read));
        if (TakeLine(data, piece)) {
            m_done = true;
            return;
        }
        if (!m_found) m_read += piece;
        if (!m_found && m_read >= kReadLimit) m_done = true;
        data += piece;
        size -= piece;
    }
}

std::optional<std::string> TitleReader::Title() const {
    if (!m_found) return std::nullopt;  // the last line needs no line feed
    return m_head.substr(kTitleCut, kTitleLimit);
}

bool TitleReader::TakeLine(const char* data, std::size_t size) {
    while (size > 0) {
        const char* feed = static_cast<const char*>(std::memchr(data, '\n', size));
        const std::size_t length = feed ? static_cast<std::size_t>(feed - data) : size;
        TakeLinePart(data, length);
        if (m_found && m_head.size() >= kHeadLimit) return true;  // the title is cut here
        if (!feed) return false;
        if (m_found) {
            if (!m_head.empty() && m_head.back() == '\r') m_head.pop_back();
            return true;
        }
        m_head.clear();
        m_tail.clear();
        data = feed + 1;
        size -= length + 1;
    }
    return false;
}

void TitleReader::TakeLinePart(const char* data, std::size_t length) {
    m_head.append(data, std::min(length, kHeadLimit - m_head.size()));
    if (m_found) return;
    const std::size_t keep = kTitleKey.size() - 1;
    // A key that begins in the earlier part of the line and ends in this one.
    std::string joint = m_tail;
    joint.append(data, std::min(length, keep));
    m_found = (!m_tail.empty() && joint.find(kTitleKey) != std::string::npos) ||
              std::string_view(data, length).find(kTitleKey) != std::string_view::npos;
    if (length >= keep) {
        m_tail.assign(data + length - keep, keep);
    } else {
        m_tail.append(data, length);
        m_tail.erase(0, m_tail.size() - std::min(m_tail.size(), keep));
    }
}
