// libFuzzer target for the zip reader: every input is read as an archive, every member's name is
// decoded and converted as the import does, and every member is extracted under a small size
// limit. What the reader accepts must keep its promises: exactly the declared size, the declared
// CRC-32, and offsets inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <zlib.h>

#include "maplib/platform/ansi_text.h"
#include "maplib/zip/zip_archive.h"
#include "maplib/zip/zip_text.h"

namespace {

const std::uint64_t kSizeLimit = 1 << 20;  // keeps each run short; the limit itself is checked too
const std::size_t kMemberLimit = 64;

void Require(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZipMemorySource source(data, size);
    const ZipDirectory directory = ReadZipDirectory(source);
    Require(directory.ok == directory.problem.empty());
    if (!directory.ok) {
        Require(directory.members.empty());
        return 0;
    }
    for (std::size_t i = 0; i < directory.members.size() && i < kMemberLimit; ++i) {
        const ZipMember& member = directory.members[i];
        Require(member.localHeaderOffset < size);
        if (const auto text = zip_text::Decode(member.name, member.utf8)) {
            platform::ToAnsi(*text);
            platform::ToAnsiForDisplay(*text);
        }
        const ZipExtraction extraction = ExtractZipMember(source, member, kSizeLimit);
        if (extraction.status != ZipExtraction::Extracted) {
            Require(extraction.bytes.empty());
            Require((extraction.status == ZipExtraction::Damaged) != extraction.problem.empty() ||
                    extraction.status == ZipExtraction::UnsupportedMethod);
            continue;
        }
        Require(member.size <= kSizeLimit && extraction.bytes.size() == member.size);
        Require(member.compressedSize <= size - member.localHeaderOffset);
        const uLong crc = crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(extraction.bytes.data()),
                                static_cast<uInt>(extraction.bytes.size()));
        Require(crc == member.crc);
    }
    return 0;
}
