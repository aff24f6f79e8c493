// libFuzzer target for the reader of search files (the sources' cached copies, which another
// program could plant or damage): every input is written as a file and read back. What the reader
// accepts must keep its promises: every map it hands out passes the index's checks, its code that
// of its fingerprint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "maplib/codes/map_code.h"
#include "maplib/index/search_file.h"
#include "maplib/platform/platform.h"

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

std::string TempPath(const char* name) {
    return "/tmp/pellorin-search-fuzz-" + std::to_string(getpid()) + "-" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = TempPath("input");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto header = map_index::ReadSearchFile(path, [&](const map_index::Entry& map) {
        Require(codes::ParseCode(map.code) == map.code && map_index::IsCodeOf(map.code, map.fingerprint));
        Require(map_index::IsMapName(map.name) && map_index::IsTitle(map.title));
        Require(map_index::IsSha256Text(map.ini.sha256) && map_index::IsSha256Text(map.bin.sha256));
        Require(map.ini.size <= map_index::kFileSizeLimit && map.bin.size <= map_index::kFileSizeLimit);
    });
    platform::DeleteFileAt(path);
    if (!header) return 0;
    for (const std::string& mirror : header->mirrors) Require(map_index::IsBaseUrl(mirror));
    return 0;
}
