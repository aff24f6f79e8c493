// Reading an archive file at offsets, every range checked against its size first.
#include "maplib/import/zip_file_source.h"

// Opens an archive and remembers its size, which Read then uses as the bound for each range; Open
// must succeed first.
bool ZipFileSource::Open(const std::string& path) {
    m_file = platform::File::OpenForRead(path, platform::File::Sharing::ReadersAndWriters);
    if (!m_file.IsOpen()) return false;
    const auto size = m_file.Size();
    if (!size) return false;
    m_size = *size;
    return true;
}

bool ZipFileSource::Read(std::uint64_t offset, void* out, std::size_t size) {
    // Subtracting avoids overflow in offset + size. Of 100 bytes, 20 at offset 90 fail, as only 10
    // remain.
    if (offset > m_size || size > m_size - offset) return false;
    char* bytes = static_cast<char*>(out);
    for (std::size_t done = 0, count = 0; done < size; done += count) {
        if (!m_file.ReadAt(offset + done, bytes + done, size - done, count) || count == 0) return false;
    }
    return true;
}
