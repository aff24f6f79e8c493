// Our own reader of zip archives: the central directory (zip64 records, a comment, bytes before the
// archive), and each member's local header, data and data descriptor. Every length is checked
// before it is used; zlib inflates and computes the CRC-32.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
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
    // Stopped: the sink asked to stop (its own failure).
    enum Status { Extracted, Encrypted, UnsupportedMethod, Link, TooLarge, Damaged, Stopped };
    Status status = Damaged;
    std::string problem;  // Damaged: what is wrong, as a phrase; UnsupportedMethod: the method's name
    std::string bytes;    // Extracted into memory: exactly member.size bytes whose CRC-32 is member.crc
};

// Takes a member's bytes in order as they are unpacked, never more than its declared size in
// all; false stops the extraction. Bytes handed over before a Damaged outcome are not to be kept.
using ZipSink = std::function<bool(const char* data, std::size_t size)>;

// What refuses a member from the directory alone (a link, encryption, a method zlib cannot
// inflate, a size above sizeLimit); nothing when it may be extracted.
std::optional<ZipExtraction> RefuseZipMember(const ZipMember& member, std::uint64_t sizeLimit);
// Extracts one member into the sink in blocks, refusing it before inflating when
// RefuseZipMember does; Extracted once exactly its size came out with its CRC-32.
ZipExtraction ExtractZipMember(ZipSource& source, const ZipMember& member, std::uint64_t sizeLimit,
                               const ZipSink& sink);
// The same into memory (bytes), for small members.
ZipExtraction ExtractZipMember(ZipSource& source, const ZipMember& member, std::uint64_t sizeLimit);
