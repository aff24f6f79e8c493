// Streaming a map's two files into the fingerprint's hash.
#include "maplib/codes/fingerprint.h"

#include <vector>

namespace codes {

namespace {

constexpr std::size_t kPieceSize = 1 << 17;  // large reads: hashing is bound by the reading

platform::FileStamp AddFile(platform::ByteSink& sink, const std::string& path, std::vector<char>& buffer) {
    // Only a regular file is opened: a pipe or a device of that name would hold the open.
    if (!platform::StampOf(path)) throw FileReadError(SystemError::Last(path));
    platform::File file = platform::File::OpenForRead(path, platform::File::Sharing::ReadersAndWriters);
    if (!file.IsOpen()) throw FileReadError(file.Error());
    const std::optional<platform::FileStamp> stamp = platform::StampOf(file);
    if (!stamp) throw FileReadError(SystemError::Last(path));
    AddFingerprintSize(sink, stamp->size);
    std::uint64_t total = 0;
    for (;;) {
        std::size_t count = 0;
        if (!file.Read(buffer.data(), buffer.size(), count)) throw FileReadError(file.Error());
        if (count == 0) break;
        total += count;
        if (total > stamp->size) break;
        sink.Add(buffer.data(), count);
    }
    // The size came first: a file that grew or shrank meanwhile has no fingerprint of this read.
    if (total != stamp->size) throw FileReadError(SystemError::Of(platform::kInvalidDataError, path));
    return *stamp;
}

}  // namespace

void AddFingerprintTag(platform::ByteSink& sink) { sink.Add(kFingerprintTag, kFingerprintTagSize); }

void AddFingerprintSize(platform::ByteSink& sink, std::uint64_t size) {
    unsigned char bytes[8];
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(size & 0xFF);
        size >>= 8;
    }
    sink.Add(bytes, sizeof bytes);
}

void AddFingerprintInput(platform::ByteSink& sink, const std::string& iniPath, const std::string& binPath,
                         platform::FileStamp& iniStamp, platform::FileStamp& binStamp) {
    std::vector<char> buffer(kPieceSize);
    AddFingerprintTag(sink);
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
