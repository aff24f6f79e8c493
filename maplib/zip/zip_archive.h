// Our own reader of zip archives: the central directory (zip64 records, a comment, bytes before the
// archive), and each member's local header, data and data descriptor. Every length is checked
// before it is used; zlib inflates and computes the CRC-32.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "maplib/zip/zip_source.h"

struct ZipMember {
    std::string name;  // the bytes as stored (CP437, or UTF-8 when utf8 is set), '\' kept as is
    bool utf8 = false;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeaderOffset = 0;  // in the source, bytes before the archive counted
    std::uint8_t madeBySystem = 0;
    std::uint32_t externalAttributes = 0;

    bool IsFolder() const;     // a name ending in '/' or '\'
    bool IsEncrypted() const;  // traditional, strong or AES encryption
    bool IsLink() const;       // a symbolic link (Unix mode) or a reparse point (Windows attribute)
};

struct ZipDirectory {
    bool ok = false;
    std::string problem;  // when not ok: why, as a phrase for a message ("no zip directory was found")
    std::vector<ZipMember> members;
};

ZipDirectory ReadZipDirectory(ZipSource& source);

struct ZipExtraction {
    enum Status { Extracted, Encrypted, UnsupportedMethod, Link, TooLarge, Damaged };
    Status status = Damaged;
    std::string problem;  // Damaged: what is wrong, as a phrase; UnsupportedMethod: the method's name
    std::string bytes;    // Extracted: exactly member.size bytes whose CRC-32 is member.crc
};

// Extracts one member, refusing it before inflating when its size is above sizeLimit.
ZipExtraction ExtractZipMember(ZipSource& source, const ZipMember& member, std::uint64_t sizeLimit);
