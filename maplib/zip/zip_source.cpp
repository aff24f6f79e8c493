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
