// A small zip writer for the tests: ordinary archives as real tools write them (deflated or stored,
// streamed with data descriptors, zip64, a comment, bytes before the archive), and crafted ones
// through overrides of single fields.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ZipEntrySpec {
    std::string name;
    std::string data;
    std::uint16_t method = 8;  // 0 stored, 8 deflated; any other method stores the data as is
    std::uint16_t flags = 0;   // more flags, e.g. 0x0800 (UTF-8 name) or 0x0001 (encrypted)
    bool streamed = false;     // sizes and CRC in a data descriptor after the data
    bool zip64 = false;        // sizes and offset in zip64 extra fields
    std::uint8_t madeBySystem = 3;
    std::uint32_t externalAttributes = 0100644u << 16;

    // Crafted archives: fields that differ from the data.
    std::optional<std::uint32_t> crc;                // in both headers
    std::optional<std::uint64_t> size;               // declared uncompressed size, both headers
    std::optional<std::uint64_t> compressedSize;     // declared compressed size, both headers
    std::optional<std::string> localName;            // the name in the local header
    std::optional<std::uint32_t> descriptorCrc;      // the CRC in the data descriptor
    std::optional<std::uint64_t> localHeaderOffset;  // as the directory declares it
};

struct ZipLayoutSpec {
    std::string prefix;                 // bytes before the archive, as a self-extractor has
    std::string comment;                // the archive's comment
    bool zip64End = false;              // zip64 end record and locator, 16- and 32-bit fields all ones
    std::optional<std::uint16_t> disk;  // the end record's disk number (split archives)
};

// One member with the usual fields, and the same with some fields changed.
ZipEntrySpec Entry(const std::string& name, const std::string& data, std::uint16_t method = 8);
ZipEntrySpec With(ZipEntrySpec entry, const std::function<void(ZipEntrySpec&)>& change);

std::string BuildZip(const std::vector<ZipEntrySpec>& entries, const ZipLayoutSpec& layout = {});

// Raw deflate of the bytes, as zip stores them.
std::string Deflate(const std::string& bytes);
