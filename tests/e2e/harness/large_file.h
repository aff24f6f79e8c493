// Files of hundreds of MiB for the scenarios that need a long copy: written in blocks from a
// pattern, and checked against it in blocks, so that no test holds one in memory.
#pragma once
#include <cstdint>
#include <string>

namespace e2e {

// The bytes of a pattern file depend on its seed and on each byte's offset, so two seeds, a
// shift or a cut all show.
bool WritePatternFile(const std::string& path, std::uint64_t size, unsigned char seed);
bool HasPattern(const std::string& path, std::uint64_t size, unsigned char seed);
std::uint64_t FileSizeOf(const std::string& path);  // 0 when it cannot be read

}  // namespace e2e
