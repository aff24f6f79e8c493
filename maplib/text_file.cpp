// Splitting a text file into lines, over the platform's buffered reads.
#include <cstring>

#include "maplib/platform.h"

namespace platform {

// An empty line gives true with an empty string; false means that nothing was left to read. A last
// line without a line feed still counts.
bool TextFile::ReadLine(std::string& line) {
    line.clear();
    bool readAny = false;
    for (;;) {
        if (m_pos == m_len && !Fill()) return readAny;
        readAny = true;
        const char* start = m_buffer + m_pos;
        const std::size_t available = m_len - m_pos;
        const void* feed = std::memchr(start, '\n', available);
        if (!feed) {
            line.append(start, available);
            m_pos = m_len;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
        line.append(start, length);
        m_pos += length + 1;
        // Tested on the whole line, so a carriage return that ended the previous buffer is removed
        // too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
}

}  // namespace platform
