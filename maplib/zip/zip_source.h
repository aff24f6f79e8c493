// Where a zip archive's bytes come from: a block in memory here, a file read at offsets in the
// importer (ZipFileSource), so that the reader itself makes no system call.
#pragma once
#include <cstddef>
#include <cstdint>

class ZipSource {
public:
    virtual ~ZipSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads exactly size bytes at offset; false when they are not all there or the read fails.
    virtual bool Read(std::uint64_t offset, void* out, std::size_t size) = 0;
};

class ZipMemorySource : public ZipSource {
public:
    ZipMemorySource(const void* data, std::size_t size)
        : m_data(static_cast<const char*>(data)), m_size(size) {}
    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, void* out, std::size_t size) override;

private:
    const char* m_data;
    std::size_t m_size;
};
