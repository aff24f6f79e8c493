// The zip format's little-endian records: local header and data per member, then the central
// directory, then the end of central directory record.
#include "tests/e2e/harness/zip_writer.h"

namespace e2e {
namespace {

void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Version needed, flags, method (0: stored), time, date, CRC-32, both sizes, name length.
void PutMemberFields(std::string& out, const ZipMember& member) {
    Put16(out, 10);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0x21);  // 1980-01-01
    Put32(out, Crc32(member.bytes));
    Put32(out, static_cast<std::uint32_t>(member.bytes.size()));
    Put32(out, static_cast<std::uint32_t>(member.bytes.size()));
    Put16(out, static_cast<std::uint32_t>(member.name.size()));
}

}  // namespace

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string StoredZip(const std::vector<ZipMember>& members) {
    std::string archive;
    std::string directory;
    for (const ZipMember& member : members) {
        const std::uint32_t offset = static_cast<std::uint32_t>(archive.size());
        Put32(archive, 0x04034b50);
        PutMemberFields(archive, member);
        Put16(archive, 0);  // extra field length
        archive += member.name;
        archive += member.bytes;

        Put32(directory, 0x02014b50);
        Put16(directory, 20);  // made by
        PutMemberFields(directory, member);
        Put16(directory, 0);  // extra field length
        Put16(directory, 0);  // comment length
        Put16(directory, 0);  // disk number
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory += member.name;
    }
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<std::uint32_t>(members.size()));
    Put16(archive, static_cast<std::uint32_t>(members.size()));
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);  // comment length
    return archive;
}

}  // namespace e2e
