// Pattern files written and checked in blocks.
#include "tests/e2e/harness/large_file.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace e2e {
namespace {

// Writes and checks files of any size while holding at most two blocks of 1 MiB. Both directions
// step through the same offsets and get their bytes from FillBlock, so writer and checker cannot
// disagree about the pattern. File closes the handle on every return path.
constexpr std::uint64_t kBlock = 1 << 20;

void FillBlock(std::vector<unsigned char>& block, std::uint64_t offset, unsigned char seed) {
    // Within a block the bytes repeat every 256, and 1 MiB is a multiple of 256, so without the
    // block number all blocks would be alike. With seed 3 the first block starts with 3 and the
    // second with 4.
    const unsigned char mark = static_cast<unsigned char>(seed + offset / kBlock);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>((offset + i) * 7 + mark);
}

// Owns one open file.
class File {
public:
    File(const std::string& path, DWORD access, DWORD disposition)
        : m_handle(CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~File() {
        if (Open()) CloseHandle(m_handle);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // CreateFileA reports failure with INVALID_HANDLE_VALUE, not null.
    bool Open() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

}  // namespace

bool WritePatternFile(const std::string& path, std::uint64_t size, unsigned char seed) {
    File file(path, GENERIC_WRITE, CREATE_ALWAYS);
    if (!file.Open()) return false;
    std::vector<unsigned char> block;
    for (std::uint64_t offset = 0; offset < size; offset += kBlock) {
        // The last block may be shorter: 2.5 MiB is written as 1, 1 and 0.5 MiB. A size of 0 skips
        // the loop and leaves an empty file.
        block.resize(static_cast<std::size_t>(std::min(kBlock, size - offset)));
        FillBlock(block, offset, seed);
        DWORD written = 0;
        if (!WriteFile(file.Get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr) ||
            written != block.size())
            return false;
    }
    return true;
}

bool HasPattern(const std::string& path, std::uint64_t size, unsigned char seed) {
    File file(path, GENERIC_READ, OPEN_EXISTING);
    // Comparing sizes first catches extra bytes at the end, which the loop would never read.
    if (!file.Open() || FileSizeOf(path) != size) return false;
    std::vector<unsigned char> expected, read;
    for (std::uint64_t offset = 0; offset < size; offset += kBlock) {
        expected.resize(static_cast<std::size_t>(std::min(kBlock, size - offset)));
        FillBlock(expected, offset, seed);
        read.resize(expected.size());
        DWORD got = 0;
        // A short read counts as a mismatch, even when it succeeds.
        if (!ReadFile(file.Get(), read.data(), static_cast<DWORD>(read.size()), &got, nullptr) ||
            got != read.size() || read != expected)
            return false;
    }
    return true;
}

std::uint64_t FileSizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace e2e
