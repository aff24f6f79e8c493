// Handing out a file's pieces, over the platform's reads.
#include "maplib/platform/platform.h"

namespace platform {

// Only a regular file opens: a folder, a FIFO or a device is no text file.
bool TextFile::Open(const std::string& path) {
    m_file = File::OpenForRead(path, File::Sharing::Nobody);
    m_len = 0;
    m_pending = false;
    return m_file.IsOpen();
}

bool TextFile::Read(const char*& data, std::size_t& size) {
    if (!m_pending && !Fill()) return false;
    m_pending = false;
    data = m_buffer;
    size = m_len;
    return true;
}

bool TextFile::Fill() {
    if (!m_file.Read(m_buffer, sizeof m_buffer, m_len)) throw FileReadError(m_file.Error());
    return m_len > 0;
}

}  // namespace platform
