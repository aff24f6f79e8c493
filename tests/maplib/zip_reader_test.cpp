// The zip reader: directories as real tools write them, and crafted archives that must be refused.
#include <gtest/gtest.h>

#include "maplib/zip/zip_archive.h"
#include "tests/maplib/zip_builder.h"

namespace {

// Checks reading a zip directory and extracting its members against archives that BuildZip makes
// in memory. An archive is opened as a ZipMemorySource, its directory is read, and members are
// then extracted from the same source. Faults come in two ways: spec overrides, for headers that
// disagree with the data, and bytes changed or cut in a finished archive. A broken directory must
// yield no members at all, while a bad member must fail alone and leave its neighbour readable.
const std::string kText = "[Basic]\r\nName=Twin Rivers\r\n";
// The length 8 keeps the bytes after the embedded zero, which would otherwise end the literal at
// BIN. With the 3000 x and the tail this makes 3012 bytes.
const std::string kBinary = std::string("BIN\0\r\n\x1A\xFF", 8) + std::string(3000, 'x') + "tail";
// The largest 64-bit value, 2^64 - 1, so no member's size exceeds it.
const std::uint64_t kNoLimit = ~std::uint64_t{0};

// For cases that stop at the directory: the source is gone on return, so a test that extracts
// members builds its own.
ZipDirectory ReadDirectory(const std::string& archive) {
    ZipMemorySource source(archive.data(), archive.size());
    return ReadZipDirectory(source);
}

struct ReadableCase {
    const char* what;
    std::vector<ZipEntrySpec> entries;
    ZipLayoutSpec layout;
};

TEST(ZipReader, ReadsWhatRealToolsWrite) {
    const auto streamed = [](ZipEntrySpec& e) { e.streamed = true; };
    const auto zip64 = [](ZipEntrySpec& e) { e.zip64 = true; };
    // Layouts list prefix, comment, zip64End and disk. The comment case plants the end record's
    // signature (50 4B 05 06) inside the comment, so a search from the file's end meets it before
    // the real record and has to pass over it. In the prefixed cases the declared offsets are
    // short by the prefix length: 17 in the first, 1000 in the zip64 one, where the locator's
    // offset is short as well.
    const ReadableCase cases[] = {
        {"deflated", {Entry("a.ini", kText), Entry("a.bin", kBinary)}, {}},
        {"stored", {Entry("a.ini", kText, 0), Entry("a.bin", kBinary, 0)}, {}},
        {"empty file and a folder", {Entry("maps/", "", 0), Entry("maps/empty.bin", "")}, {}},
        {"streamed, sizes in data descriptors",
         {With(Entry("a.ini", kText), streamed), With(Entry("a.bin", kBinary, 0), streamed)},
         {}},
        {"zip64 members and end record",
         {With(Entry("a.ini", kText), zip64), With(Entry("a.bin", kBinary), zip64)},
         {"", "", true, {}}},
        {"zip64 streamed", {With(With(Entry("a.bin", kBinary), zip64), streamed)}, {"", "", true, {}}},
        {"comment",
         {Entry("a.ini", kText)},
         {"", "made by hand \x50\x4b\x05\x06 not an end record", false, {}}},
        {"bytes before the archive",
         {Entry("a.ini", kText), Entry("a.bin", kBinary)},
         {"MZ self-extractor", "", false, {}}},
        {"bytes before a zip64 archive",
         {With(Entry("a.ini", kText), zip64), With(Entry("a.bin", kBinary), zip64)},
         {std::string(1000, 'S'), "c", true, {}}},
        {"backslashes and a UTF-8 name",
         {Entry("maps\\r\xC3\xA9sum\xC3\xA9.ini", kText),
          With(Entry("maps\\b.bin", kBinary), [](ZipEntrySpec& e) { e.flags = 0x0800; })},
         {}},
    };
    for (const ReadableCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = BuildZip(c.entries, c.layout);
        ZipMemorySource source(archive.data(), archive.size());
        const ZipDirectory directory = ReadZipDirectory(source);
        ASSERT_TRUE(directory.ok) << directory.problem;
        // A wrong count ends the test here, as the loop below indexes members by entry position.
        ASSERT_EQ(directory.members.size(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const ZipMember& member = directory.members[i];
            // Members come in directory order with their names as stored: backslashes are not
            // turned into slashes.
            EXPECT_EQ(member.name, c.entries[i].name);
            EXPECT_EQ(member.size, c.entries[i].data.size());
            // Only the flag counts: the name with UTF-8 bytes but without 0x0800 must not be
            // reported as utf8.
            EXPECT_EQ(member.utf8, (c.entries[i].flags & 0x0800) != 0);
            EXPECT_EQ(member.IsFolder(), c.entries[i].name.back() == '/');
            const ZipExtraction extraction = ExtractZipMember(source, member, kNoLimit);
            EXPECT_EQ(extraction.status, ZipExtraction::Extracted) << extraction.problem;
            EXPECT_EQ(extraction.bytes, c.entries[i].data);
        }
    }
}

struct BrokenCase {
    const char* what;
    std::string archive;
    const char* problem;
};

// Overwrites in place, counting back from the end, so the archive keeps its length. A plain
// literal ends at its first zero byte when it becomes a string: "\x10\x00" writes one byte, and
// the field's high byte is zero already. The entry counts need an explicit length, as a zero lies
// between them.
std::string Patched(std::string archive, std::size_t offsetFromEnd, const std::string& bytes) {
    archive.replace(archive.size() - offsetFromEnd, bytes.size(), bytes);
    return archive;
}

TEST(ZipReader, RefusesBrokenDirectories) {
    const std::string good = BuildZip({Entry("a.ini", kText), Entry("a.bin", kBinary)});
    // Without a comment the end record is the last 22 bytes: 2 back is its comment length, 10 the
    // directory size, 14 the two entry counts. The two directory entries before it take 46 + 5
    // bytes each, so the first starts 124 back, and its name length, 28 bytes in, lies 96 back.
    // With zip64 the record (56) and locator (20) precede the end record, so 98 back is the
    // record's signature.
    const BrokenCase cases[] = {
        {"empty file", "", "no zip directory was found"},
        {"not an archive", std::string(5000, 'z'), "no zip directory was found"},
        {"cut in half", good.substr(0, good.size() / 2), "no zip directory was found"},
        {"comment longer than the rest of the file", Patched(good, 2, "\x10\x00"),
         "no zip directory was found"},
        {"start cut away", good.substr(40), "its directory lies outside the file"},
        {"directory larger than the file", Patched(good, 10, "\xFF\xFF\xFF\x00"),
         "its directory is larger than the file"},
        {"more entries than the directory holds", Patched(good, 14, std::string("\x09\x00\x09\x00", 4)),
         "its directory is cut short"},
        {"an entry's name runs past the directory", Patched(good, 22 + 46 + 5 + 46 + 5 - 28, "\xFF\x00"),
         "its directory is damaged"},
        {"split over several files", BuildZip({Entry("a.ini", kText)}, {"", "", false, 1}),
         "it is one part of an archive split over several files"},
        {"members overlap",
         BuildZip({Entry("a.ini", kText),
                   With(Entry("b.ini", kText), [](ZipEntrySpec& e) { e.localHeaderOffset = 0; })}),
         "its members overlap"},
        {"a member's data runs into the next member",
         BuildZip({With(Entry("a.bin", kBinary),
                        [](ZipEntrySpec& e) { e.compressedSize = Deflate(kBinary).size() + 3; }),
                   Entry("b.ini", kText)}),
         "its members overlap"},
        {"zip64 locator without its record",
         Patched(BuildZip({Entry("a.ini", kText)}, {"", "", true, {}}), 22 + 20 + 56, "XXXX"),
         "its zip64 directory record is missing"},
        {"a member's offset beyond the directory",
         BuildZip({With(Entry("a.ini", kText), [](ZipEntrySpec& e) { e.localHeaderOffset = 1 << 20; })}),
         "its directory is damaged"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ZipDirectory directory = ReadDirectory(c.archive);
        EXPECT_FALSE(directory.ok);
        EXPECT_EQ(directory.problem, c.problem);
        // A refusal must not hand out members that were parsed before the fault was found.
        EXPECT_TRUE(directory.members.empty());
    }
}

struct MemberCase {
    const char* what;
    ZipEntrySpec entry;
    ZipExtraction::Status status;
    const char* problem;
    // Stands last with a default, so that just the case about the limit has to give one.
    std::uint64_t sizeLimit = kNoLimit;
};

TEST(ZipReader, RefusesMembersThatDoNotMatchTheirData) {
    // 1 MiB that deflates to a tiny fraction; the case below declares it as 1000 bytes.
    const std::string zeros(1 << 20, '\0');
    // Overrides of crc and size reach the local header and the directory alike, so these two agree
    // and only the data contradicts them; localName and descriptorCrc make the places themselves
    // disagree. Methods other than 8 carry the data as is, so their refusal has to come from the
    // method number. The last case's limit is 3011, one below the 3012 bytes of kBinary.
    const MemberCase cases[] = {
        {"CRC-32 differs", With(Entry("a.bin", kBinary), [](ZipEntrySpec& e) { e.crc = 0x12345678; }),
         ZipExtraction::Damaged, "its CRC-32 does not match its data"},
        {"stored, declared larger",
         With(Entry("a.bin", kBinary, 0), [](ZipEntrySpec& e) { e.size = kBinary.size() + 1; }),
         ZipExtraction::Damaged, "its sizes disagree"},
        {"deflated, declared larger",
         With(Entry("a.bin", kBinary), [](ZipEntrySpec& e) { e.size = kBinary.size() + 1; }),
         ZipExtraction::Damaged, "its compressed data is damaged or does not match its size"},
        {"deflated, declared smaller: inflating stops at the declared size",
         With(Entry("bomb.bin", zeros), [](ZipEntrySpec& e) { e.size = 1000; }), ZipExtraction::Damaged,
         "its compressed data is damaged or does not match its size"},
        {"size beyond what deflate can reach",
         With(Entry("a.bin", "x"), [](ZipEntrySpec& e) { e.size = 1 << 30; }), ZipExtraction::Damaged,
         "its sizes disagree"},
        {"other name in the local header",
         With(Entry("a.bin", kBinary), [](ZipEntrySpec& e) { e.localName = "../a.bin"; }),
         ZipExtraction::Damaged, "its header does not match the archive's directory"},
        {"data descriptor differs",
         With(Entry("a.bin", kBinary),
              [](ZipEntrySpec& e) {
                  // Needed for the next line to matter: BuildZip writes a descriptor for streamed
                  // entries only.
                  e.streamed = true;
                  e.descriptorCrc = 7;
              }),
         ZipExtraction::Damaged, "its data descriptor does not match the archive's directory"},
        {"encrypted", With(Entry("a.bin", kBinary), [](ZipEntrySpec& e) { e.flags = 0x0001; }),
         ZipExtraction::Encrypted, ""},
        {"AES", Entry("a.bin", kBinary, 99), ZipExtraction::Encrypted, ""},
        {"Deflate64", Entry("a.bin", kBinary, 9), ZipExtraction::UnsupportedMethod, "Deflate64"},
        {"BZip2", Entry("a.bin", kBinary, 12), ZipExtraction::UnsupportedMethod, "BZip2"},
        {"LZMA", Entry("a.bin", kBinary, 14), ZipExtraction::UnsupportedMethod, "LZMA"},
        {"unknown method", Entry("a.bin", kBinary, 77), ZipExtraction::UnsupportedMethod, "method 77"},
        {"symbolic link",
         With(Entry("a.bin", "/etc/passwd", 0),
              [](ZipEntrySpec& e) { e.externalAttributes = 0120777u << 16; }),
         ZipExtraction::Link, ""},
        {"reparse point from Windows",
         With(Entry("a.bin", "C:\\x", 0),
              [](ZipEntrySpec& e) {
                  // With system 0 the attributes are read as Windows file attributes, not as a
                  // Unix mode in the upper 16 bits; 0x420 includes the reparse point bit, 0x400.
                  e.madeBySystem = 0;
                  e.externalAttributes = 0x420;
              }),
         ZipExtraction::Link, ""},
        {"above the size limit", Entry("a.bin", kBinary), ZipExtraction::TooLarge, "", kBinary.size() - 1},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = BuildZip({c.entry, Entry("next.ini", kText)});
        ZipMemorySource source(archive.data(), archive.size());
        const ZipDirectory directory = ReadZipDirectory(source);
        // The directory itself must read well, since these faults are to be reported by the
        // extraction.
        ASSERT_TRUE(directory.ok) << directory.problem;
        const ZipExtraction extraction = ExtractZipMember(source, directory.members[0], c.sizeLimit);
        EXPECT_EQ(extraction.status, c.status);
        EXPECT_EQ(extraction.problem, c.problem);
        // No partial output either, even where inflating had begun before the mismatch showed.
        EXPECT_TRUE(extraction.bytes.empty());
        EXPECT_EQ(ExtractZipMember(source, directory.members[1], kNoLimit).bytes, kText);
    }
}

TEST(ZipReader, RefusesDamagedDeflateData) {
    std::string archive = BuildZip({Entry("a.bin", kBinary)});
    // The local header's 30 bytes and the 5 of the name a.bin, with no extra field, put index 45
    // ten bytes into the deflate data. XOR with a nonzero value is sure to change the byte, and
    // the headers stay intact, so the directory still reads and only the extraction fails.
    archive[30 + 5 + 10] = static_cast<char>(archive[30 + 5 + 10] ^ 0x5A);
    ZipMemorySource source(archive.data(), archive.size());
    const ZipDirectory directory = ReadZipDirectory(source);
    ASSERT_TRUE(directory.ok);
    EXPECT_EQ(ExtractZipMember(source, directory.members[0], kNoLimit).status, ZipExtraction::Damaged);
}

}  // namespace
