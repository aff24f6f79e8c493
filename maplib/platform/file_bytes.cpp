// Comparing a file's bytes block by block, through the platform's files.
#include "maplib/platform/file_bytes.h"

#include "maplib/platform/file.h"

namespace {

// Compares in blocks of 65536 bytes. ReadBlock gathers short reads until the block is full, so a
// block that is not full means the end of the file, and both comparisons rely on that to finish.
// They also stop at the first difference.
const std::size_t kBlockSize = 1 << 16;

platform::File OpenToCompare(const std::string& path) {
    return platform::File::OpenForRead(path, platform::File::Sharing::ReadersAndWriters);
}

// Fills the block as far as the file goes; false on a read error.
bool ReadBlock(platform::File& file, std::string& block, std::size_t& count) {
    count = 0;
    // got starts at 1 only to enter the loop; a read of 0 bytes ends it.
    for (std::size_t got = 1; got > 0 && count < block.size(); count += got) {
        if (!file.Read(&block[count], block.size() - count, got)) return false;
    }
    return true;
}

}  // namespace

bool FileHoldsBytes(const std::string& path, const std::string& bytes) {
    platform::File file = OpenToCompare(path);
    if (!file.IsOpen()) return false;
    std::string block(kBlockSize, '\0');
    for (std::size_t done = 0;;) {
        std::size_t count = 0;
        if (!ReadBlock(file, block, count)) return false;
        // The length is tested first; done never exceeds bytes.size(), so the subtraction cannot
        // wrap.
        if (count > bytes.size() - done || bytes.compare(done, count, block, 0, count) != 0) return false;
        done += count;
        // For 65536 matching bytes the first block is full, the second has count 0, and done then
        // equals the size.
        if (count < block.size()) return done == bytes.size();
    }
}

bool SameFileBytes(const std::string& a, const std::string& b) {
    platform::File first = OpenToCompare(a), second = OpenToCompare(b);
    if (!first.IsOpen() || !second.IsOpen()) return false;
    std::string blockA(kBlockSize, '\0'), blockB(kBlockSize, '\0');
    for (;;) {
        std::size_t countA = 0, countB = 0;
        if (!ReadBlock(first, blockA, countA) || !ReadBlock(second, blockB, countB)) return false;
        if (countA != countB || blockA.compare(0, countA, blockB, 0, countB) != 0) return false;
        if (countA < blockA.size()) return true;
    }
}
