// Zip archives for the import scenarios, made on the spot: stored members (no compression),
// each with its CRC-32, a central directory and the end record, as archivers write them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct ZipMember {
    std::string name;  // as stored: forward slashes, or whatever the case needs
    std::string bytes;
};

std::uint32_t Crc32(const std::string& bytes);
std::string StoredZip(const std::vector<ZipMember>& members);

}  // namespace e2e
