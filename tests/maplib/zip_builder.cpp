// Writing zip archives for the tests, field by field, with zlib's raw deflate and CRC-32.
#include "tests/maplib/zip_builder.h"

#include <stdexcept>
#include <zlib.h>

namespace {

// Builds zip archives in memory from specs whose overrides can make single fields disagree with
// the data. BuildZip appends each entry's local header and data to one string and its central
// record to another, then joins the two and adds the end records. Numeric fields go through Put,
// which writes the low byte first: 0x04034b50 in 4 bytes becomes 50 4B 03 04. A value wider than
// its field loses its high bytes.
void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t Crc(const std::string& bytes) {
    return static_cast<std::uint32_t>(crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                            static_cast<uInt>(bytes.size())));
}

std::string Zip64Extra(std::uint64_t size, std::uint64_t compressedSize,
                       std::optional<std::uint64_t> offset) {
    std::string extra;
    Put(extra, 0x0001, 2);
    // 16 covers the two sizes, 24 the offset as well, which only the central directory's copy has;
    // the 4 bytes of id and length are not counted.
    Put(extra, offset ? 24 : 16, 2);
    Put(extra, size, 8);
    Put(extra, compressedSize, 8);
    if (offset) Put(extra, *offset, 8);
    return extra;
}

}  // namespace

ZipEntrySpec Entry(const std::string& name, const std::string& data, std::uint16_t method) {
    ZipEntrySpec entry;
    entry.name = name;
    entry.data = data;
    entry.method = method;
    return entry;
}

// Changes its own copy, so calls nest and the caller's entry stays as it was.
ZipEntrySpec With(ZipEntrySpec entry, const std::function<void(ZipEntrySpec&)>& change) {
    change(entry);
    return entry;
}

std::string Deflate(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits give raw deflate, without the zlib header and checksum, which zip does
    // not store.
    if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound's size lets one Z_FINISH call take all the input; the string is then cut to
    // total_out, read before deflateEnd.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

std::string BuildZip(const std::vector<ZipEntrySpec>& entries, const ZipLayoutSpec& layout) {
    std::string archive, directory;
    for (const ZipEntrySpec& entry : entries) {
        const std::string stored = entry.method == 8 ? Deflate(entry.data) : entry.data;
        // CRC and size describe the data before compression; an override changes what is declared,
        // never the stored bytes.
        const std::uint32_t crc = entry.crc.value_or(Crc(entry.data));
        const std::uint64_t size = entry.size.value_or(entry.data.size());
        const std::uint64_t compressedSize = entry.compressedSize.value_or(stored.size());
        const std::uint64_t offset = archive.size();
        const std::uint16_t flags = static_cast<std::uint16_t>(entry.flags | (entry.streamed ? 0x0008 : 0));
        const std::uint16_t version = entry.zip64 ? 45 : 20;
        const std::string localName = entry.localName.value_or(entry.name);
        const std::string localExtra =
            entry.zip64
                ? Zip64Extra(entry.streamed ? 0 : size, entry.streamed ? 0 : compressedSize, std::nullopt)
                : "";
        Put(archive, 0x04034b50, 4);
        Put(archive, version, 2);
        Put(archive, flags, 2);
        Put(archive, entry.method, 2);
        Put(archive, 0x21, 4);  // time and date
        Put(archive, entry.streamed ? 0 : crc, 4);
        // A streamed entry has zeros here even with zip64, as its values follow the data.
        // Otherwise all ones send the reader to the zip64 extra field.
        Put(archive, entry.streamed ? 0 : (entry.zip64 ? 0xFFFFFFFF : compressedSize), 4);
        Put(archive, entry.streamed ? 0 : (entry.zip64 ? 0xFFFFFFFF : size), 4);
        Put(archive, localName.size(), 2);
        Put(archive, localExtra.size(), 2);
        archive += localName + localExtra + stored;
        if (entry.streamed) {
            Put(archive, 0x08074b50, 4);
            Put(archive, entry.descriptorCrc.value_or(crc), 4);
            // The whole descriptor takes 16 bytes, or 24 with zip64's 8-byte sizes.
            Put(archive, compressedSize, entry.zip64 ? 8 : 4);
            Put(archive, size, entry.zip64 ? 8 : 4);
        }

        const std::uint64_t declaredOffset = entry.localHeaderOffset.value_or(offset);
        const std::string centralExtra = entry.zip64 ? Zip64Extra(size, compressedSize, declaredOffset) : "";
        Put(directory, 0x02014b50, 4);
        // The high byte names the system whose attributes the entry carries: system 3 with version
        // 20 gives 0x0314.
        Put(directory, (std::uint32_t{entry.madeBySystem} << 8) | version, 2);
        Put(directory, version, 2);
        Put(directory, flags, 2);
        Put(directory, entry.method, 2);
        Put(directory, 0x21, 4);
        Put(directory, crc, 4);
        Put(directory, entry.zip64 ? 0xFFFFFFFF : compressedSize, 4);
        Put(directory, entry.zip64 ? 0xFFFFFFFF : size, 4);
        Put(directory, entry.name.size(), 2);
        Put(directory, centralExtra.size(), 2);
        Put(directory, 0, 2);  // comment
        Put(directory, 0, 2);  // disk
        Put(directory, 0, 2);  // internal attributes
        Put(directory, entry.externalAttributes, 4);
        Put(directory, entry.zip64 ? 0xFFFFFFFF : declaredOffset, 4);
        directory += entry.name + centralExtra;
    }
    const std::uint64_t directoryOffset = archive.size();
    archive += directory;
    const std::uint64_t count = entries.size();
    if (layout.zip64End) {
        const std::uint64_t recordOffset = archive.size();
        Put(archive, 0x06064b50, 4);
        // Counts what follows this field: 2+2+4+4+8+8+8+8 = 44, so the record takes 56 bytes in
        // all, and the locator after it 20.
        Put(archive, 44, 8);
        Put(archive, 45, 2);
        Put(archive, 45, 2);
        Put(archive, 0, 4);
        Put(archive, 0, 4);
        Put(archive, count, 8);
        Put(archive, count, 8);
        Put(archive, directory.size(), 8);
        Put(archive, directoryOffset, 8);
        Put(archive, 0x07064b50, 4);
        Put(archive, 0, 4);
        Put(archive, recordOffset, 8);
        Put(archive, 1, 4);
    }
    // All ones point the reader to the zip64 record; layout.disk then has no effect.
    const bool wide = layout.zip64End;
    Put(archive, 0x06054b50, 4);
    Put(archive, wide ? 0xFFFF : layout.disk.value_or(0), 2);
    Put(archive, wide ? 0xFFFF : layout.disk.value_or(0), 2);
    Put(archive, wide ? 0xFFFF : count, 2);
    Put(archive, wide ? 0xFFFF : count, 2);
    Put(archive, wide ? 0xFFFFFFFF : directory.size(), 4);
    Put(archive, wide ? 0xFFFFFFFF : directoryOffset, 4);
    Put(archive, layout.comment.size(), 2);
    archive += layout.comment;
    // The prefix goes on last, so the offsets count from the archive's own start: behind a 17-byte
    // prefix the first local header is still declared at 0.
    return layout.prefix + archive;
}
