// Handing out a file's pieces, over the platform's buffered reads.
#include "maplib/platform/platform.h"

namespace platform {

bool TextFile::Read(const char*& data, std::size_t& size) {
    if (!m_pending && !Fill()) return false;
    m_pending = false;
    data = m_buffer;
    size = m_len;
    return true;
}

}  // namespace platform
