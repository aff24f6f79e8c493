// A map index: the static file (index.json) that lists the maps a community or a friend offers,
// each with the identity of its two files, and the base URLs of the index's mirrors.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace map_index {

// The one version of the layout this program reads and writes.
constexpr std::uint64_t kSchemaVersion = 1;
// An index is data from strangers: larger ones are refused unread.
constexpr std::uint64_t kSizeLimit = std::uint64_t{64} << 20;
// What one listed file may declare; a larger size is refused as implausible.
constexpr std::uint64_t kFileSizeLimit = std::uint64_t{4} << 30;
constexpr std::size_t kMirrorLimit = 16;
constexpr std::size_t kUrlLimit = 2048;
constexpr std::size_t kNameLimit = 255;
constexpr std::size_t kTitleLimit = 4096;
// Where each listed file lies below the index's folder and below every mirror: files/<sha256>.
constexpr const char* kFilesFolder = "files";

struct FileRecord {
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
};

struct Entry {
    std::string code;         // XXXXX-XXXXX, the code of the fingerprint
    std::string fingerprint;  // 64 lower-case hexadecimal digits
    std::string name;         // the pair's file base name, UTF-8
    std::string title;        // the .ini's title, UTF-8; may be empty
    FileRecord ini, bin;
};

}  // namespace map_index
