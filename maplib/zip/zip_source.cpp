// Reading an archive's bytes at offsets, with every range checked against the size first.
#include "maplib/zip/zip_source.h"

#include <cstring>

namespace {

bool InRange(std::uint64_t offset, std::size_t size, std::uint64_t total) {
    return offset <= total && size <= total - offset;
}

}  // namespace

bool ZipMemorySource::Read(std::uint64_t offset, void* out, std::size_t size) {
    if (!InRange(offset, size, m_size)) return false;
    if (size != 0) std::memcpy(out, m_data + offset, size);
    return true;
}

bool ZipFileSource::Open(const std::string& path) {
    m_file.open(path, std::ios::binary);
    if (!m_file) return false;
    m_file.seekg(0, std::ios::end);
    const std::streamoff end = m_file.tellg();
    if (end < 0) return false;
    m_size = static_cast<std::uint64_t>(end);
    return true;
}

bool ZipFileSource::Read(std::uint64_t offset, void* out, std::size_t size) {
    if (!InRange(offset, size, m_size)) return false;
    m_file.clear();
    m_file.seekg(static_cast<std::streamoff>(offset));
    m_file.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
    return m_file && static_cast<std::size_t>(m_file.gcount()) == size;
}
