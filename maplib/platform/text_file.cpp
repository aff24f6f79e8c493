// Handing out a file's pieces, over the platform's reads.
#include "maplib/platform/platform.h"

namespace platform {

// Linux opens a folder like a file; the first read tells, without an extra call per file.
bool TextFile::Open(const std::string& path) {
    m_file = File::OpenForRead(path, File::Sharing::Nobody);
    if (!m_file.IsOpen()) return false;
    m_len = 0;
    try {
        m_pending = Fill();
    } catch (const FileReadError& error) {
        if (error.code() != kNotAFileError) throw;
        m_file = File();
        return false;
    }
    return true;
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
