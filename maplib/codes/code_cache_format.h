// The bytes of a code cache file: a header naming the format and the build, one line for each
// map, and a closing line with the count and a SHA-256 of everything before it, so that a file
// cut short, changed or of the other build is refused as a whole.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "maplib/platform/file_stamp.h"
#include "maplib/platform/sha256.h"

namespace codes {

struct CachedCode {
    std::string fileBase;  // the map's files' base name as the folder lists it
    platform::FileStamp ini;
    platform::FileStamp bin;
    platform::Sha256Digest fingerprint{};
};

std::string FormatCodeCache(const std::vector<CachedCode>& entries, const std::string& build);

// The entries, when the bytes are exactly what FormatCodeCache makes for this build (one entry a
// base name); nothing for anything else.
std::optional<std::vector<CachedCode>> ParseCodeCache(const std::string& bytes, const std::string& build);

}  // namespace codes
