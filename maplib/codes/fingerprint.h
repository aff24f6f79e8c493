// A map's fingerprint: SHA-256 of the tag "PELLORIN-MAP" and a NUL, then for the .ini and then the
// .bin its size as an unsigned 64-bit little-endian number and its bytes. Nothing else counts.
#pragma once
#include <cstdint>
#include <string>

#include "maplib/platform/file_stamp.h"
#include "maplib/platform/sha256.h"

namespace codes {

// The tag with its NUL, as hashed first.
constexpr char kFingerprintTag[] = "PELLORIN-MAP";
constexpr std::size_t kFingerprintTagSize = sizeof kFingerprintTag;  // with the NUL

struct MapFingerprint {
    platform::Sha256Digest digest{};
    // The stamps of the two files as opened for hashing.
    platform::FileStamp ini;
    platform::FileStamp bin;
};

// The pieces of the fingerprint's input, for a reader that has the bytes already: the tag first,
// then before each file's bytes its size.
void AddFingerprintTag(platform::ByteSink& sink);
void AddFingerprintSize(platform::ByteSink& sink, std::uint64_t size);

// Adds the fingerprint's input of the two files to sink, reading each once in large pieces, and
// gives their stamps. A file that cannot be opened, cannot be read, or whose length while read is
// not the size it had when opened raises FileReadError.
void AddFingerprintInput(platform::ByteSink& sink, const std::string& iniPath, const std::string& binPath,
                         platform::FileStamp& iniStamp, platform::FileStamp& binStamp);

// The fingerprint of the map whose files these are, hashed with the system's SHA-256.
MapFingerprint FingerprintOfFiles(const std::string& iniPath, const std::string& binPath);

}  // namespace codes
