// An archive file as the zip reader reads it: bytes at offsets, through the platform's files.
#pragma once
#include <cstdint>
#include <string>

#include "maplib/platform/file.h"
#include "maplib/zip/zip_source.h"

class ZipFileSource : public ZipSource {
public:
    // False when the file cannot be opened or its size cannot be found.
    bool Open(const std::string& path);
    std::uint64_t Size() const override { return m_size; }
    // Reads exactly size bytes at offset; false when they are not all there or the read fails.
    bool Read(std::uint64_t offset, void* out, std::size_t size) override;

private:
    platform::File m_file;
    std::uint64_t m_size = 0;
};
