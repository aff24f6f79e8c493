// Streaming a map's two files into the fingerprint's hash.
#include "maplib/codes/fingerprint.h"

#include <vector>

#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"

namespace codes {

namespace {

constexpr std::size_t kPieceSize = 1 << 17;  // large reads: hashing is bound by the reading

void AddSize(platform::ByteSink& sink, std::uint64_t size) {
    unsigned char bytes[8];
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(size & 0xFF);
        size >>= 8;
    }
    sink.Add(bytes, sizeof bytes);
}

platform::FileStamp AddFile(platform::ByteSink& sink, const std::string& path, std::vector<char>& buffer) {
    platform::FileReader file;
    if (!file.Open(path)) throw FileReadError(SystemError::Last(path));
    const std::uint64_t size = file.Stamp().size;
    AddSize(sink, size);
    std::uint64_t total = 0;
    while (const std::size_t count = file.Read(buffer.data(), buffer.size())) {
        total += count;
        if (total > size) break;
        sink.Add(buffer.data(), count);
    }
    // The size came first: a file that grew or shrank meanwhile has no fingerprint of this read.
    if (total != size) throw FileReadError(SystemError::Of(platform::kInvalidDataError, path));
    return file.Stamp();
}

}  // namespace

void AddFingerprintInput(platform::ByteSink& sink, const std::string& iniPath, const std::string& binPath,
                         platform::FileStamp& iniStamp, platform::FileStamp& binStamp) {
    std::vector<char> buffer(kPieceSize);
    sink.Add(kFingerprintTag, kFingerprintTagSize);
    iniStamp = AddFile(sink, iniPath, buffer);
    binStamp = AddFile(sink, binPath, buffer);
}

MapFingerprint FingerprintOfFiles(const std::string& iniPath, const std::string& binPath) {
    platform::Sha256 hash;
    MapFingerprint fingerprint;
    AddFingerprintInput(hash, iniPath, binPath, fingerprint.ini, fingerprint.bin);
    fingerprint.digest = hash.Finish();
    return fingerprint;
}

}  // namespace codes
