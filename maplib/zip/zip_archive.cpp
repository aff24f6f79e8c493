// Reading the zip directory and members. Offsets and sizes are 64-bit and checked against the
// source's size before any read; a member's bytes stop at its declared sizes.
#include "maplib/zip/zip_archive.h"

#include <algorithm>
#include <cstdint>
#include <zlib.h>

namespace {

const std::uint32_t kEndSignature = 0x06054b50;
const std::uint32_t kZip64EndSignature = 0x06064b50;
const std::uint32_t kZip64LocatorSignature = 0x07064b50;
const std::uint32_t kCentralSignature = 0x02014b50;
const std::uint32_t kLocalSignature = 0x04034b50;
const std::uint32_t kDescriptorSignature = 0x08074b50;
const std::size_t kEndSize = 22;
const std::size_t kZip64LocatorSize = 20;
const std::size_t kZip64EndSize = 56;
const std::size_t kCentralSize = 46;
const std::size_t kLocalSize = 30;
// The comment's length is a 16-bit field, so FindEnd needs no more than the last 22 + 65535 =
// 65557 bytes.
const std::size_t kMaxCommentSize = 0xFFFF;
const std::uint64_t kMaxDirectorySize = 64 << 20;  // room for hundreds of thousands of members
const std::uint16_t kZip64ExtraId = 0x0001;
const std::uint32_t kMax32 = 0xFFFFFFFF;
const std::uint16_t kMax16 = 0xFFFF;
// Deflate turns at most 1032 bytes out of each input byte (one bit for a 258-byte match).
const std::uint64_t kDeflateMaxRatio = 1032;

const std::uint16_t kFlagEncrypted = 0x0001;
const std::uint16_t kFlagDescriptor = 0x0008;
const std::uint16_t kFlagStrongEncryption = 0x0040;
const std::uint16_t kFlagUtf8 = 0x0800;
const std::uint16_t kMethodStored = 0;
const std::uint16_t kMethodDeflate = 8;
const std::uint16_t kMethodAes = 99;

// A checked little-endian reader over one block of bytes.
class Fields {
public:
    Fields(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}
    explicit Fields(const std::string& bytes)
        : Fields(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) {}

    // Written as a subtraction so that a large count cannot wrap. It relies on m_pos staying
    // within m_size, which holds as long as callers ask Has before they advance.
    bool Has(std::size_t count) const { return count <= m_size - m_pos; }
    std::size_t Position() const { return m_pos; }
    void Skip(std::size_t count) { m_pos += count; }  // callers check Has first
    std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
    std::uint64_t U64() { return Take(8); }
    std::string Bytes(std::size_t count) {
        std::string bytes(reinterpret_cast<const char*>(m_data + m_pos), count);
        m_pos += count;
        return bytes;
    }

private:
    // Does no bounds check: a caller has either asked Has or built the reader over a block of the
    // fixed size it goes on to read. The bytes 50 4b give 0x4b50.
    std::uint64_t Take(std::size_t count) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{m_data[m_pos + i]} << (8 * i);
        m_pos += count;
        return value;
    }

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

bool ReadBlock(ZipSource& source, std::uint64_t offset, std::uint64_t size, std::string& out) {
    // The offset is tested first so that the subtraction cannot wrap: in a 100-byte source, offset
    // 90 with size 20 fails because 20 > 10. The SIZE_MAX test matters where size_t has 32 bits,
    // since the cast below would cut the size short.
    if (offset > source.Size() || size > source.Size() - offset || size > SIZE_MAX) return false;
    out.assign(static_cast<std::size_t>(size), '\0');
    return source.Read(offset, &out[0], out.size());
}

ZipDirectory Broken(const char* problem) {
    ZipDirectory directory;
    directory.problem = problem;
    return directory;
}

// The values of the zip64 extra field that replace the 32-bit ones set to all ones; false when the
// field is missing or too short for them.
bool ApplyZip64Extra(const std::string& extra, std::uint64_t* size, std::uint64_t* compressedSize,
                     std::uint64_t* offset) {
    // A null pointer means that the caller has no such field, as with the offset of a local
    // header; its need is then false and the pointer is not followed.
    const bool needSize = size && *size == kMax32;
    const bool needCompressed = compressedSize && *compressedSize == kMax32;
    const bool needOffset = offset && *offset == kMax32;
    if (!needSize && !needCompressed && !needOffset) return true;
    Fields fields(extra);
    while (fields.Has(4)) {
        const std::uint16_t id = fields.U16();
        const std::uint16_t length = fields.U16();
        // The length comes from the file; without this test Skip would move past the end and break
        // what Has relies on.
        if (!fields.Has(length)) return false;
        if (id != kZip64ExtraId) {
            fields.Skip(length);
            continue;
        }
        // The field holds just the values that are needed, in a fixed order. With only the offset
        // at 0xFFFFFFFF its first 8 bytes are the offset; with size and offset, the size comes
        // first and the offset starts at byte 8.
        Fields values(reinterpret_cast<const unsigned char*>(extra.data()) + fields.Position(), length);
        for (auto [need, target] :
             {std::pair{needSize, size}, {needCompressed, compressedSize}, {needOffset, offset}}) {
            if (!need) continue;
            if (!values.Has(8)) return false;
            *target = values.U64();
        }
        return true;
    }
    return false;
}

struct EndRecord {
    std::uint64_t position = 0;  // of the end record, or of the zip64 end record when there is one
    std::uint64_t entries = 0;
    std::uint64_t directorySize = 0;
    std::uint64_t directoryOffset = 0;
    bool split = false;
};

// The end of central directory record: the last signature, searched backwards from the end, whose
// comment fits in the file.
bool FindEnd(ZipSource& source, EndRecord& end) {
    const std::uint64_t size = source.Size();
    if (size < kEndSize) return false;
    const std::uint64_t tailSize = std::min<std::uint64_t>(size, kEndSize + kMaxCommentSize);
    std::string tail;
    if (!ReadBlock(source, size - tailSize, tailSize, tail)) return false;
    // Counts from one above the position so that the unsigned index can end at 0: in a 100-byte
    // file, at runs from 78 down to 0, and each start leaves 22 bytes for the fields.
    for (std::size_t next = tail.size() - kEndSize + 1; next > 0; --next) {
        const std::size_t at = next - 1;
        Fields fields(reinterpret_cast<const unsigned char*>(tail.data()) + at, kEndSize);
        if (fields.U32() != kEndSignature) continue;
        const std::uint16_t disk = fields.U16();
        const std::uint16_t directoryDisk = fields.U16();
        const std::uint16_t entriesOnDisk = fields.U16();
        const std::uint16_t entries = fields.U16();
        const std::uint32_t directorySize = fields.U32();
        const std::uint32_t directoryOffset = fields.U32();
        const std::uint16_t commentLength = fields.U16();
        // The signature's bytes may occur by chance, so a candidate whose comment would run past
        // the end is passed over. Bytes left after the comment are allowed.
        if (commentLength > tail.size() - at - kEndSize) continue;
        end.position = size - tailSize + at;
        end.entries = entries;
        end.directorySize = directorySize;
        end.directoryOffset = directoryOffset;
        end.split = disk != 0 || directoryDisk != 0 || entriesOnDisk != entries;
        return true;
    }
    return false;
}

// Takes the zip64 end record when a locator stands before the end record. Its declared offset
// counts from the archive's start, which lies later when bytes were put before the archive. False
// when the locator names no record.
bool ReadZip64End(ZipSource& source, EndRecord& end) {
    if (end.position < kZip64LocatorSize) return true;
    std::string locator;
    if (!ReadBlock(source, end.position - kZip64LocatorSize, kZip64LocatorSize, locator)) return false;
    Fields locatorFields(locator);
    if (locatorFields.U32() != kZip64LocatorSignature) return true;
    const std::uint32_t disk = locatorFields.U32();
    const std::uint64_t declared = locatorFields.U64();
    const std::uint32_t disks = locatorFields.U32();
    if (disk != 0 || disks > 1) {
        end.split = true;
        return true;
    }
    const std::uint64_t locatorPosition = end.position - kZip64LocatorSize;
    // The declared offset is tried first, then the place right before the locator. With 1000 bytes
    // put before the archive, a record declared at 5000 stands at 6000, which is the locator's
    // position less 56. Where that would fall below zero, the declared offset is simply tried
    // twice.
    for (const std::uint64_t position :
         {declared, locatorPosition >= kZip64EndSize ? locatorPosition - kZip64EndSize : declared}) {
        std::string record;
        if (position >= locatorPosition || !ReadBlock(source, position, kZip64EndSize, record)) continue;
        Fields fields(record);
        if (fields.U32() != kZip64EndSignature) continue;
        fields.Skip(8 + 2 + 2);  // record size, versions
        const std::uint32_t recordDisk = fields.U32();
        const std::uint32_t directoryDisk = fields.U32();
        const std::uint64_t entriesOnDisk = fields.U64();
        end.entries = fields.U64();
        end.directorySize = fields.U64();
        end.directoryOffset = fields.U64();
        // The directory ends where this record begins, not at the end record, and ReadZipDirectory
        // works back from this position.
        end.position = position;
        // The 16-bit fields of the end record are all ones here; the zip64 record alone counts.
        end.split = recordDisk != 0 || directoryDisk != 0 || entriesOnDisk != end.entries;
        return true;
    }
    return false;
}

// One central directory entry; false when it is cut short or its zip64 values are missing.
bool ParseCentralEntry(Fields& fields, ZipMember& member, bool& split) {
    if (!fields.Has(kCentralSize) || fields.U32() != kCentralSignature) return false;
    member.madeBySystem = static_cast<std::uint8_t>(fields.U16() >> 8);
    fields.U16();  // version needed
    member.flags = fields.U16();
    member.utf8 = (member.flags & kFlagUtf8) != 0;
    member.method = fields.U16();
    fields.U32();  // time and date
    member.crc = fields.U32();
    // Read as 32 bits but kept in 64-bit fields, so that ApplyZip64Extra can put the full values
    // in their place.
    member.compressedSize = fields.U32();
    member.size = fields.U32();
    const std::uint16_t nameLength = fields.U16();
    const std::uint16_t extraLength = fields.U16();
    const std::uint16_t commentLength = fields.U16();
    const std::uint16_t startDisk = fields.U16();
    fields.U16();  // internal attributes
    member.externalAttributes = fields.U32();
    member.localHeaderOffset = fields.U32();
    // One test for name, extra field and comment together, so the reads below need none of their
    // own. Three 16-bit lengths come to at most 196605.
    if (!fields.Has(std::size_t{nameLength} + extraLength + commentLength)) return false;
    member.name = fields.Bytes(nameLength);
    const std::string extra = fields.Bytes(extraLength);
    fields.Skip(commentLength);
    // 0xFFFF defers to the zip64 field and is not taken for another disk. The finding goes into
    // split, not into the result, so that the archive is reported as split and not as damaged.
    if (startDisk != 0 && startDisk != kMax16) split = true;
    return ApplyZip64Extra(extra, &member.size, &member.compressedSize, &member.localHeaderOffset);
}

// Members must not share bytes: overlapping members are a way to inflate far beyond the file.
bool MembersOverlap(std::vector<ZipMember> members, std::uint64_t directoryStart) {
    // Sorts a copy, so the directory keeps its own order. After that each member needs comparing
    // only with the next one, and the last with the directory's start.
    std::sort(members.begin(), members.end(), [](const ZipMember& a, const ZipMember& b) {
        return a.localHeaderOffset < b.localHeaderOffset;
    });
    for (std::size_t i = 0; i < members.size(); ++i) {
        const ZipMember& member = members[i];
        const std::uint64_t limit =
            i + 1 < members.size() ? members[i + 1].localHeaderOffset : directoryStart;
        const std::uint64_t header = kLocalSize + member.name.size();
        // The tests stand in this order so that no subtraction wraps. A member at 0 with a 5-byte
        // name has a 35-byte header, so with the next member at 100 it may hold up to 65
        // compressed bytes. Two entries with the same offset leave no room and count as
        // overlapping.
        if (member.localHeaderOffset > limit || header > limit - member.localHeaderOffset ||
            member.compressedSize > limit - member.localHeaderOffset - header) {
            return true;
        }
    }
    return false;
}

// Called for the methods RefuseZipMember turns away, so stored and Deflate have no case, and 99
// has been refused as encrypted before. An unlisted number such as 5 gives "method 5".
std::string MethodName(std::uint16_t method) {
    switch (method) {
    case 1: return "Shrink";
    case 6: return "Implode";
    case 9: return "Deflate64";
    case 12: return "BZip2";
    case 14: return "LZMA";
    case 93: return "Zstandard";
    case 95: return "XZ";
    case 98: return "PPMd";
    default: return "method " + std::to_string(method);
    }
}

ZipExtraction Refused(ZipExtraction::Status status, std::string problem = {}) {
    ZipExtraction extraction;
    extraction.status = status;
    extraction.problem = std::move(problem);
    return extraction;
}

const std::size_t kBlockSize = 1 << 18;

// Hands blocks to the sink, counting them against the declared size and computing their CRC-32.
class CheckedSink {
public:
    CheckedSink(const ZipSink& sink, std::uint64_t size) : m_sink(sink), m_left(size) {}
    bool Put(const char* data, std::size_t size) {
        if (size > m_left) return false;  // more than the header declares: damaged
        m_left -= size;
        // A block that exceeds the declared size has been refused whole by now, so the sink
        // receives at most the declared number of bytes.
        m_crc = static_cast<std::uint32_t>(
            crc32(m_crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
        // inflate can return without output, and the sink is not called for nothing. Put gives
        // false both for damage and for a sink that ends the work; Stopped lets ExtractZipMember
        // tell them apart.
        if (size != 0 && !m_sink(data, size)) {
            m_stopped = true;
            return false;
        }
        return true;
    }
    bool Full() const { return m_left == 0; }
    bool Stopped() const { return m_stopped; }
    std::uint32_t Crc() const { return m_crc; }

private:
    const ZipSink& m_sink;
    std::uint64_t m_left;
    std::uint32_t m_crc = static_cast<std::uint32_t>(crc32(0, Z_NULL, 0));
    bool m_stopped = false;
};

// Inflates raw deflate data read from the source in blocks; exactly the declared size must come
// out of exactly compressedSize bytes, ending the stream. A stream that runs on past the size
// shows itself by one byte more, which no sink receives.
bool Inflate(ZipSource& source, std::uint64_t offset, std::uint64_t compressedSize, CheckedSink& out) {
    z_stream stream{};
    // Negative window bits make zlib expect raw deflate data without its own header and checksum,
    // as zip members are stored; the CRC-32 is therefore checked separately.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    // Declared after the successful init, so that inflateEnd runs on each return below.
    struct End {
        z_stream& stream;
        ~End() { inflateEnd(&stream); }
    } end{stream};
    std::string input;
    std::string output(kBlockSize, '\0');
    std::uint64_t done = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            if (done == compressedSize) return false;
            const std::uint64_t block = std::min<std::uint64_t>(compressedSize - done, 1 << 16);
            if (!ReadBlock(source, offset + done, block, input)) return false;
            done += block;
            // zlib keeps this pointer into input between calls, so input may be refilled only once
            // avail_in is 0.
            stream.next_in = reinterpret_cast<Bytef*>(&input[0]);
            stream.avail_in = static_cast<uInt>(input.size());
        }
        stream.next_out = reinterpret_cast<Bytef*>(&output[0]);
        stream.avail_out = static_cast<uInt>(output.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
        if (!out.Put(output.data(), output.size() - stream.avail_out)) return false;
    }
    // All three must hold: a stream that ends after 90 of 100 compressed bytes leaves avail_in at
    // 10 and fails, as does one that yields fewer bytes than declared.
    return out.Full() && done == compressedSize && stream.avail_in == 0;
}

// Stored data, read in blocks.
bool Copy(ZipSource& source, std::uint64_t offset, std::uint64_t size, CheckedSink& out) {
    std::string block;
    // 600000 bytes go out as 262144, 262144 and 75712; a size of 0 reads nothing and succeeds.
    for (std::uint64_t done = 0; done < size;) {
        const std::uint64_t length = std::min<std::uint64_t>(size - done, kBlockSize);
        if (!ReadBlock(source, offset + done, length, block) || !out.Put(block.data(), block.size()))
            return false;
        done += length;
    }
    return true;
}

// The data descriptor after a streamed member: with or without its signature, 32- or 64-bit sizes.
bool DescriptorMatches(ZipSource& source, std::uint64_t offset, const ZipMember& member) {
    // Nothing read so far says which layout was written, so each is tried and one full match is
    // enough. The lengths are 16 and 24 bytes with the signature, 12 and 20 without.
    for (const bool signature : {true, false}) {
        for (const bool wide : {false, true}) {
            const std::size_t length = (signature ? 4 : 0) + 4 + (wide ? 16 : 8);
            std::string block;
            // Near the end of the source a long layout may not fit while a shorter one does, so a
            // failed read only moves on to the next.
            if (!ReadBlock(source, offset, length, block)) continue;
            Fields fields(block);
            if (signature && fields.U32() != kDescriptorSignature) continue;
            const std::uint32_t crc = fields.U32();
            const std::uint64_t compressedSize = wide ? fields.U64() : fields.U32();
            const std::uint64_t size = wide ? fields.U64() : fields.U32();
            if (crc == member.crc && compressedSize == member.compressedSize && size == member.size)
                return true;
        }
    }
    return false;
}

}  // namespace

bool ZipMember::IsFolder() const { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

bool ZipMember::IsEncrypted() const {
    return (flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0 || method == kMethodAes;
}

bool ZipMember::IsLink() const {
    // The upper 16 bits are a Unix file mode: 0xA1FF0000 gives octal 120777, whose type bits
    // 0120000 mark a symbolic link. They are tested whichever system the entry names.
    const std::uint32_t unixType = (externalAttributes >> 16) & 0170000;
    const std::uint32_t kReparsePoint = 0x400;
    // The reparse bit is looked at only for these host numbers; in entries from other systems the
    // low bits may mean something else.
    const bool windowsHost =
        madeBySystem == 0 || madeBySystem == 10 || madeBySystem == 11 || madeBySystem == 14;
    return unixType == 0120000 || (windowsHost && (externalAttributes & kReparsePoint) != 0);
}

ZipDirectory ReadZipDirectory(ZipSource& source) {
    EndRecord end;
    if (!FindEnd(source, end)) return Broken("no zip directory was found");
    if (!ReadZip64End(source, end)) return Broken("its zip64 directory record is missing");
    if (end.split) return Broken("it is one part of an archive split over several files");
    // Must come before the subtraction below, which would otherwise wrap.
    if (end.directorySize > end.position) return Broken("its directory is larger than the file");
    // Bytes before the archive (a self-extracting program) move the directory by their length.
    const std::uint64_t directoryStart = end.position - end.directorySize;
    if (directoryStart < end.directoryOffset) return Broken("its directory lies outside the file");
    // With 1000 bytes in front and a declared offset of 5000, the directory is found at 6000 and
    // base is 1000; the members' offsets are moved by the same amount below. With nothing in
    // front, base is 0.
    const std::uint64_t base = directoryStart - end.directoryOffset;
    // Checked before the reserve below, so that the declared count cannot ask for more entries
    // than the directory could hold: 460 bytes have room for at most 10.
    if (end.entries > end.directorySize / kCentralSize) return Broken("its directory is cut short");
    if (end.directorySize > kMaxDirectorySize) return Broken("its directory is too large");
    std::string block;
    if (!ReadBlock(source, directoryStart, end.directorySize, block)) return Broken("it could not be read");

    ZipDirectory directory;
    directory.members.reserve(static_cast<std::size_t>(end.entries));
    Fields fields(block);
    bool split = false;
    for (std::uint64_t i = 0; i < end.entries; ++i) {
        ZipMember member;
        if (!ParseCentralEntry(fields, member, split)) return Broken("its directory is damaged");
        // directoryStart - base is the declared directory offset. Testing before the addition
        // keeps the sum from wrapping and the member's start from lying beyond the directory's.
        if (member.localHeaderOffset > directoryStart - base) return Broken("its directory is damaged");
        member.localHeaderOffset += base;
        directory.members.push_back(std::move(member));
    }
    if (split) return Broken("it is one part of an archive split over several files");
    if (MembersOverlap(directory.members, directoryStart)) return Broken("its members overlap");
    directory.ok = true;
    return directory;
}

// Judges by the directory entry alone and reads nothing, so a caller can ask before extracting.
// The order decides what is reported: an entry with method 99 is Encrypted, not UnsupportedMethod.
// A size equal to the limit is still accepted.
std::optional<ZipExtraction> RefuseZipMember(const ZipMember& member, std::uint64_t sizeLimit) {
    if (member.IsLink()) return Refused(ZipExtraction::Link);
    if (member.IsEncrypted()) return Refused(ZipExtraction::Encrypted);
    if (member.method != kMethodStored && member.method != kMethodDeflate) {
        return Refused(ZipExtraction::UnsupportedMethod, MethodName(member.method));
    }
    if (member.size > sizeLimit) return Refused(ZipExtraction::TooLarge);
    return std::nullopt;
}

ZipExtraction ExtractZipMember(ZipSource& source, const ZipMember& member, std::uint64_t sizeLimit,
                               const ZipSink& sink) {
    // The sink gets its data before the CRC-32 and the descriptor are checked, so the caller must
    // discard what it received unless the result is Extracted.
    if (auto refused = RefuseZipMember(member, sizeLimit)) return std::move(*refused);

    std::string header;
    if (!ReadBlock(source, member.localHeaderOffset, kLocalSize, header)) {
        return Refused(ZipExtraction::Damaged, "its header lies outside the file");
    }
    Fields fields(header);
    if (fields.U32() != kLocalSignature) return Refused(ZipExtraction::Damaged, "its header is missing");
    fields.U16();  // version needed
    const std::uint16_t flags = fields.U16();
    const std::uint16_t method = fields.U16();
    fields.U32();  // time and date
    const std::uint32_t crc = fields.U32();
    std::uint64_t compressedSize = fields.U32();
    std::uint64_t size = fields.U32();
    const std::uint16_t nameLength = fields.U16();
    const std::uint16_t extraLength = fields.U16();
    std::string nameAndExtra;
    if (!ReadBlock(source, member.localHeaderOffset + kLocalSize, std::uint64_t{nameLength} + extraLength,
                   nameAndExtra)) {
        return Refused(ZipExtraction::Damaged, "its header lies outside the file");
    }
    if ((flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0) return Refused(ZipExtraction::Encrypted);
    if (method != member.method || nameAndExtra.compare(0, nameLength, member.name) != 0) {
        return Refused(ZipExtraction::Damaged, "its header does not match the archive's directory");
    }
    const bool streamed = (flags & kFlagDescriptor) != 0;
    // A member written as a stream may have zeros here, since its CRC-32 and sizes were not yet
    // known and follow the data instead; a value other than zero must still agree. Without the
    // flag each value must match exactly.
    if (!ApplyZip64Extra(nameAndExtra.substr(nameLength), &size, &compressedSize, nullptr) ||
        (!streamed &&
         (crc != member.crc || compressedSize != member.compressedSize || size != member.size)) ||
        (streamed && ((crc != 0 && crc != member.crc) ||
                      (compressedSize != 0 && compressedSize != member.compressedSize) ||
                      (size != 0 && size != member.size)))) {
        return Refused(ZipExtraction::Damaged, "its header does not match the archive's directory");
    }

    // Uses the local header's own extra length, which may differ from the directory's: offset 1000
    // with an 8-byte name and 28 extra bytes puts the data at 1000 + 30 + 36 = 1066.
    const std::uint64_t dataOffset = member.localHeaderOffset + kLocalSize + nameAndExtra.size();
    if (dataOffset > source.Size() || member.compressedSize > source.Size() - dataOffset) {
        return Refused(ZipExtraction::Damaged, "its data runs past the end of the file");
    }
    CheckedSink out(sink, member.size);
    if (member.method == kMethodStored) {
        if (member.compressedSize != member.size)
            return Refused(ZipExtraction::Damaged, "its sizes disagree");
        if (!Copy(source, dataOffset, member.size, out)) {
            if (out.Stopped()) return Refused(ZipExtraction::Stopped);
            return Refused(ZipExtraction::Damaged, "its data could not be read");
        }
    } else {
        // Refuses an impossible size before inflating anything. For 10 compressed bytes a size of
        // 11351 gives 10 and passes, 11352 gives 11 and is refused. Dividing cannot overflow as
        // multiplying could.
        if (member.size / kDeflateMaxRatio > member.compressedSize) {
            return Refused(ZipExtraction::Damaged, "its sizes disagree");
        }
        if (!Inflate(source, dataOffset, member.compressedSize, out)) {
            if (out.Stopped()) return Refused(ZipExtraction::Stopped);
            return Refused(ZipExtraction::Damaged,
                           "its compressed data is damaged or does not match its size");
        }
    }
    if (out.Crc() != member.crc) return Refused(ZipExtraction::Damaged, "its CRC-32 does not match its data");
    if (streamed && !DescriptorMatches(source, dataOffset + member.compressedSize, member)) {
        return Refused(ZipExtraction::Damaged, "its data descriptor does not match the archive's directory");
    }
    ZipExtraction extraction;
    extraction.status = ZipExtraction::Extracted;
    return extraction;
}

// Bytes gathered before a failure are dropped, so the result's bytes are filled in here only for
// Extracted. They stay within sizeLimit, because the declared size does and CheckedSink holds the
// data to it. This sink returns true each time, so Stopped does not arise.
ZipExtraction ExtractZipMember(ZipSource& source, const ZipMember& member, std::uint64_t sizeLimit) {
    std::string bytes;
    ZipExtraction extraction =
        ExtractZipMember(source, member, sizeLimit, [&](const char* data, std::size_t size) {
            bytes.append(data, size);
            return true;
        });
    if (extraction.status == ZipExtraction::Extracted) extraction.bytes = std::move(bytes);
    return extraction;
}
