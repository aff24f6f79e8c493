#include "maplib/platform/file_bytes.h"

#include <fstream>

namespace {

const std::size_t kBlockSize = 1 << 16;

}  // namespace

bool FileHoldsBytes(const std::string& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string block(kBlockSize, '\0');
    std::size_t done = 0;
    while (in) {
        in.read(&block[0], static_cast<std::streamsize>(block.size()));
        const std::size_t count = static_cast<std::size_t>(in.gcount());
        if (count > bytes.size() - done || bytes.compare(done, count, block, 0, count) != 0) return false;
        done += count;
    }
    return in.eof() && done == bytes.size();
}

bool SameFileBytes(const std::string& a, const std::string& b) {
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    std::string blockA(kBlockSize, '\0'), blockB(kBlockSize, '\0');
    while (first && second) {
        first.read(&blockA[0], static_cast<std::streamsize>(blockA.size()));
        second.read(&blockB[0], static_cast<std::streamsize>(blockB.size()));
        if (first.gcount() != second.gcount() ||
            blockA.compare(0, static_cast<std::size_t>(first.gcount()), blockB, 0,
                           static_cast<std::size_t>(second.gcount())) != 0) {
            return false;
        }
    }
    return first.eof() && second.eof();
}
