// Map codes: the system's SHA-256, the fingerprint and its test vector, the code's text, and the
// folder's cache of codes with what it must never trust.
#include <gtest/gtest.h>

#include <filesystem>

#include "maplib/codes/code_cache.h"
#include "maplib/codes/fingerprint.h"
#include "maplib/codes/map_code.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"
#include "tests/maplib/test_support.h"

namespace {

namespace fs = std::filesystem;

// Follows a map's two files from their bytes to a SHA-256 digest, to a ten-symbol code, and on to
// the cache that spares a second hashing. The early tests compare with fixed digests and codes,
// and one small example map recurs through the later ones. The cache tests act out separate runs
// of the program: a new cache object works on the same folder, so only the cache file carries
// anything over. They judge the cache by two things, the codes it gives and the number of maps it
// had to hash.
std::string Sha256Hex(const std::string& bytes, std::size_t piece) {
    // The piece must be above zero, or the loop would not advance. Empty input skips the loop, so
    // the digest is that of no bytes at all.
    platform::Sha256 hash;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
    return codes::HexOf(hash.Finish());
}

TEST(Sha256, GivesTheStandardDigestsWhateverThePieces) {
    // The third input is 56 bytes long. SHA-256 pads with at least nine bytes, which no longer fit
    // in its 64-byte block, so the padding runs into a second one.
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        // Pieces of 63 bytes keep falling out of step with the 64-byte block, 4096 is a whole
        // number of blocks, and 1 << 20 is larger than the longest input, which then goes in at
        // once.
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{63}, std::size_t{4096}, std::size_t{1} << 20}) {
            // Single bytes would take a million calls for the longest input, so that pairing is
            // left out.
            if (piece == 1 && c.input.size() > 100000) continue;
            EXPECT_EQ(Sha256Hex(c.input, piece), c.digest)
                << c.input.size() << " bytes in pieces of " << piece;
        }
    }
}

// The README's worked example: NAME.ini holding "Name=Test Vector\r\n", NAME.bin the bytes 0 to 3.
const char kVectorIni[] = "Name=Test Vector\r\n";
// The length is given because the first byte is zero: without it the string would come out empty.
const std::string kVectorBin("\x00\x01\x02\x03", 4);
const char kVectorSha256[] = "78ac6d9a892c342eed5eb5b99e00ae695cc491c396f159971f74cd7c2c4f785d";
const char kVectorCode[] = "F2P6V-6M95G";

// Stands in for the hash and keeps what it is fed, so that a test can compare the exact input and
// not just a digest of it.
class RecordingSink : public platform::ByteSink {
public:
    void Add(const void* data, std::size_t size) override {
        bytes.append(static_cast<const char*>(data), size);
    }
    std::string bytes;
};

void WriteMap(const TempDir& dir, const std::string& base, const std::string& ini, const std::string& bin) {
    WriteFile(dir / (base + ".ini"), ini);
    WriteFile(dir / (base + ".bin"), bin);
}

// Hashes both files afresh with no cache involved, which makes it the reference the cache's
// answers are held against.
std::string CodeOfFiles(const TempDir& dir, const std::string& base) {
    return codes::CodeOf(codes::FingerprintOfFiles(dir / (base + ".ini"), dir / (base + ".bin")).digest);
}

TEST(MapFingerprint, HashesTheTagTheSizesAndTheBytesOfBothFiles) {
    TempDir dir;
    WriteMap(dir, "vector", kVectorIni, kVectorBin);
    RecordingSink sink;
    // Both stamps are filled in by the call below, from the files it reads.
    platform::FileStamp ini, bin;
    codes::AddFingerprintInput(sink, dir / "vector.ini", dir / "vector.bin", ini, bin);
    // The input is a 13-byte tag with its closing zero, then for each file its size in eight
    // bytes, lowest byte first, and its contents. The 18 bytes of the .ini appear as 0x12, and the
    // whole comes to 13 + 8 + 18 + 8 + 4 = 51 bytes.
    const std::string expected = std::string("PELLORIN-MAP\0", 13) + std::string("\x12\0\0\0\0\0\0\0", 8) +
                                 kVectorIni + std::string("\x04\0\0\0\0\0\0\0", 8) + kVectorBin;
    EXPECT_EQ(sink.bytes, expected);
    EXPECT_EQ(ini.size, 18u);
    EXPECT_EQ(bin.size, 4u);

    const codes::MapFingerprint fingerprint =
        codes::FingerprintOfFiles(dir / "vector.ini", dir / "vector.bin");
    EXPECT_EQ(codes::HexOf(fingerprint.digest), kVectorSha256);
    EXPECT_EQ(codes::CodeOf(fingerprint.digest), kVectorCode);
}

TEST(MapFingerprint, OneByteChangedInEitherFileChangesTheCode) {
    TempDir dir;
    WriteMap(dir, "vector", kVectorIni, kVectorBin);
    // The moved byte shows why the sizes are hashed too. The contents of both files joined
    // together stay the same, but the sizes go from 18 and 4 to 19 and 3.
    const struct {
        const char* what;
        std::string ini, bin;
    } cases[] = {
        {"the .ini's last byte", "Name=Test Vector\r\r", kVectorBin},
        {"the .ini's first byte", "name=Test Vector\r\n", kVectorBin},
        {"the .bin's last byte", kVectorIni, std::string("\x00\x01\x02\x04", 4)},
        {"the .bin's first byte", kVectorIni, std::string("\x01\x01\x02\x03", 4)},
        {"a byte moved from the .bin to the .ini", kVectorIni + std::string(1, '\0'),
         std::string("\x01\x02\x03", 3)},
        {"a byte added to the .bin", kVectorIni, kVectorBin + std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        WriteMap(dir, "changed", c.ini, c.bin);
        EXPECT_NE(CodeOfFiles(dir, "changed"), kVectorCode) << c.what;
    }
}

// File names are no part of the hashed input, so a renamed map keeps its code.
TEST(MapFingerprint, TheSameBytesUnderTwoNamesGiveOneCode) {
    TempDir dir;
    WriteMap(dir, "vector", kVectorIni, kVectorBin);
    WriteMap(dir, "Another Name v2", kVectorIni, kVectorBin);
    EXPECT_EQ(CodeOfFiles(dir, "Another Name v2"), kVectorCode);
}

TEST(MapFingerprint, AMissingFileRaisesAReadErrorNamingIt) {
    TempDir dir;
    WriteFile(dir / "half.ini", kVectorIni);
    try {
        codes::FingerprintOfFiles(dir / "half.ini", dir / "half.bin");
        FAIL() << "a missing .bin gave a fingerprint";
    } catch (const FileReadError& error) {
        // The .ini is there and readable, so the error has to name the second file and not the map
        // or the first one.
        EXPECT_EQ(error.path(), dir / "half.bin");
        EXPECT_EQ(error.code(), kFileNotFound);
    }
    // A folder in the place of the file must raise the same type of error, not count as an empty
    // file.
    MakeFolder(dir / "folder.bin");
    EXPECT_THROW(codes::FingerprintOfFiles(dir / "half.ini", dir / "folder.bin"), FileReadError);
}

platform::Sha256Digest DigestStartingWith(std::initializer_list<std::uint8_t> bytes) {
    // The braces set the whole digest to zero first, since an array left without them would hold
    // arbitrary bytes behind the copied ones. The copy checks no bounds, so the list must not be
    // longer than a digest.
    platform::Sha256Digest digest{};
    std::copy(bytes.begin(), bytes.end(), digest.begin());
    return digest;
}

TEST(MapCode, IsTheFirstFiftyBitsInCrockfordsBase32) {
    // Ten symbols of five bits make the fifty. The byte 0x80 starts with 10000, which is 16 and
    // the symbol G, and 0x08 starts with 00001. Six bytes give 48 bits, so only the top two bits
    // of the seventh count: 0x40 sets the second of them, 0x3F neither.
    const struct {
        platform::Sha256Digest digest;
        const char* code;
    } cases[] = {
        {DigestStartingWith({}), "00000-00000"},
        {DigestStartingWith({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "ZZZZZ-ZZZZZ"},
        {DigestStartingWith({0x80}), "G0000-00000"},
        {DigestStartingWith({0x08}), "10000-00000"},
        {DigestStartingWith({0, 0, 0, 0, 0, 0, 0x40}), "00000-00001"},        // bit 50: the last one counted
        {DigestStartingWith({0, 0, 0, 0, 0, 0, 0x3F, 0xFF}), "00000-00000"},  // what follows never counts
        {DigestStartingWith({0x00, 0x44, 0x32, 0x14, 0xC7, 0x42, 0x40}), "0123456789"},
    };
    for (const auto& c : cases) {
        std::string expected = c.code;
        // The last row is written without its dash to show the digits in sequence. Ten characters
        // mark such a row, as a full code has eleven.
        if (expected.size() == 10) expected.insert(5, "-");
        EXPECT_EQ(codes::CodeOf(c.digest), expected);
        EXPECT_EQ(codes::ParseCode(expected), expected) << "its own code reads back";
    }
}

TEST(MapCode, ReadsAnyCaseAndCrockfordsLookAlikesAndNothingElse) {
    const struct {
        const char* text;
        std::optional<std::string> code;
    } cases[] = {
        {"F2P6V-6M95G", std::string("F2P6V-6M95G")},
        {"f2p6v-6m95g", std::string("F2P6V-6M95G")},
        {"oOiIl-L1000", std::string("00111-11000")},
        {"ABCDE-FGHJK", std::string("ABCDE-FGHJK")},
        {"F2P6V6M95G", std::nullopt},    // no dash
        {"F2P6-V6M95G", std::nullopt},   // the dash elsewhere
        {"F2P6V-6M95", std::nullopt},    // too short
        {"F2P6V-6M95GG", std::nullopt},  // too long
        {"F2P6V-6M95U", std::nullopt},   // U is no symbol
        {"F2P6V 6M95G", std::nullopt},   // a space for the dash
        {" F2P6V-6M95", std::nullopt},
        {"F2P6V--M95G", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(codes::ParseCode(c.text), c.code) << '"' << c.text << '"';
}

// Values that strain a text format: a negative number, the largest unsigned 64-bit number, and a
// name with a line feed, a space, a tab and a zero byte. The name's length is given so that the
// zero stays in it.
std::vector<codes::CachedCode> SomeCachedCodes() {
    codes::CachedCode first{"desert v1.0",
                            {10, -5, 7, 1234},
                            {99, 1700000000000000000, 1700000000000000001, 1},
                            DigestStartingWith({1, 2, 3})};
    codes::CachedCode second{std::string("odd\n na\tme\0", 11),
                             {0, 0, 0, 0},
                             {18446744073709551615u, 1, 2, 3},
                             DigestStartingWith({0xFF})};
    return {first, second};
}

// Order counts: the entries must come back in the sequence in which they were written.
bool SameEntries(const std::vector<codes::CachedCode>& a, const std::vector<codes::CachedCode>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].fileBase != b[i].fileBase || a[i].ini != b[i].ini || a[i].bin != b[i].bin ||
            a[i].fingerprint != b[i].fingerprint)
            return false;
    }
    return true;
}

TEST(CodeCacheFormat, ReadsBackWhatItWritesForItsOwnBuildOnly) {
    const std::vector<codes::CachedCode> entries = SomeCachedCodes();
    const std::string bytes = codes::FormatCodeCache(entries, "posix");
    const auto read = codes::ParseCodeCache(bytes, "posix");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(SameEntries(*read, entries));
    EXPECT_FALSE(codes::ParseCodeCache(bytes, "windows").has_value());
    // A cache without entries is still a valid one. It reads as an empty list, which differs from
    // the empty optional of a refused file.
    const auto none = codes::ParseCodeCache(codes::FormatCodeCache({}, "windows"), "windows");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(CodeCacheFormat, RefusesEveryFileCutShortOrWithAnyByteChanged) {
    const std::string bytes = codes::FormatCodeCache(SomeCachedCodes(), "posix");
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(codes::ParseCodeCache(bytes.substr(0, length), "posix").has_value())
            << "cut at " << length;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        // Flipping the lowest bit gives a different byte whatever the byte was, so no round of the
        // loop tests an unchanged file.
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_FALSE(codes::ParseCodeCache(changed, "posix").has_value()) << "byte " << at << " changed";
    }
    // The first half is a complete cache by itself, so the refusal is due to what follows its end.
    EXPECT_FALSE(codes::ParseCodeCache(bytes + bytes, "posix").has_value());
}

TEST(CodeCacheFormat, RefusesAWellSealedFileThatNamesAMapTwice) {
    std::vector<codes::CachedCode> entries = SomeCachedCodes();
    // The writer formats the doubled name like any other and seals it correctly, so the reader has
    // to look for repeated names itself.
    entries[1].fileBase = entries[0].fileBase;
    EXPECT_FALSE(codes::ParseCodeCache(codes::FormatCodeCache(entries, "posix"), "posix").has_value());
}

// A map folder whose maps were written an hour ago, as maps downloaded earlier are.
class CodeCacheFolder : public ::testing::Test {
protected:
    // The write times are set back after the writing, which would otherwise renew them. Without
    // this step the files would be as new as the cache, and a later run would hash them again.
    void AddMap(const std::string& base, const std::string& ini, const std::string& bin) {
        WriteMap(m_dir, base, ini, bin);
        Backdate(base + ".ini");
        Backdate(base + ".bin");
    }
    void Backdate(const std::string& name) {
        fs::last_write_time(m_dir / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    // The codes of the maps by a fresh cache, as a new run of the program meets them, and how
    // many it had to hash.
    // With checkAll, the stamps are checked all at once first, as a whole listing does.
    std::vector<std::string> Codes(const std::vector<std::string>& bases, std::size_t& hashed,
                                   bool checkAll = false) {
        // A new object each time, so a code can come without hashing only from the file an earlier
        // call saved.
        codes::CodeCache cache(m_dir.path());
        if (checkAll) cache.CheckAll();
        std::vector<std::string> found;
        for (const std::string& base : bases) found.push_back(codes::CodeOf(cache.Fingerprint(base)));
        hashed = cache.HashedCount();
        // Must come before the save: entries not asked for in this call are dropped, and the file
        // then holds just the given bases.
        cache.ForgetUnasked();
        m_saved = cache.Save();
        return found;
    }
    std::string CachePath() const { return m_dir / codes::CodeCache::FileName(); }

    TempDir m_dir;
    // Tells how the save of the latest call went. A later call overwrites it, so check it first.
    bool m_saved = false;
};

TEST_F(CodeCacheFolder, ASecondRunTakesEveryCodeFromTheCache) {
    for (int i = 0; i < 600; ++i)
        AddMap("map" + std::to_string(i), "Name=Map " + std::to_string(i) + "\r\n", "bytes");
    AddMap("vector", kVectorIni, kVectorBin);
    std::vector<std::string> bases = {"vector"};
    for (int i = 0; i < 600; ++i) bases.push_back("map" + std::to_string(i));
    std::size_t hashed = 0;
    const std::vector<std::string> first = Codes(bases, hashed);
    // The folder has no cache yet, so the first run hashes all 601 maps.
    EXPECT_EQ(hashed, bases.size());
    EXPECT_TRUE(m_saved);
    EXPECT_EQ(first[0], kVectorCode);
    for (const bool checkAll : {false, true}) {
        EXPECT_EQ(Codes(bases, hashed, checkAll), first);
        EXPECT_EQ(hashed, 0u) << "a second run hashed again" << (checkAll ? ", all checked at once" : "");
    }
}

TEST_F(CodeCacheFolder, AFileReplacedGetsItsNewCodeAtTheNextUse) {
    AddMap("vector", kVectorIni, kVectorBin);
    std::size_t hashed = 0;
    Codes({"vector"}, hashed);
    // The cases run in this order, twice, on one map, and start from what the case before left. In
    // the second round the first case also puts back the .ini that the third had replaced.
    const struct {
        const char* what;
        std::function<void()> replace;
    } cases[] = {
        {"a .bin of another size", [&] { AddMap("vector", kVectorIni, kVectorBin + "more"); }},
        {"a .bin of the same size and another write time",
         [&] {
             std::string bin = *ReadFile(m_dir / "vector.bin");
             bin[0] = static_cast<char>(bin[0] ^ 1);
             WriteFile(m_dir / "vector.bin", bin);
             // Two hours back, where AddMap sets one, so the write time is sure to differ even if
             // the clock has hardly moved.
             fs::last_write_time(m_dir / "vector.bin",
                                 fs::file_time_type::clock::now() - std::chrono::hours(2));
         }},
        {"an .ini copied in with the write time of the one it replaces",
         [&] {
             const auto writeTime = fs::last_write_time(m_dir / "vector.ini");
             // The new text has 18 bytes like the old one and gets its write time too, so size and
             // write time cannot give the change away. The rename puts another file under the
             // name, and the cache must notice that.
             WriteFile(m_dir / "copy.tmp", "Name=Test Vectos\r\n");
             fs::last_write_time(m_dir / "copy.tmp", writeTime);
             fs::rename(m_dir / "copy.tmp", m_dir / "vector.ini");
         }},
    };
    for (const bool checkAll : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(checkAll ? "all checked at once" : "checked one by one");
            Codes({"vector"}, hashed);  // the cache holds the map as it is now
            c.replace();
            std::string ini = *ReadFile(m_dir / "vector.ini"), bin = *ReadFile(m_dir / "vector.bin");
            // The present bytes are copied to another folder and hashed there without a cache,
            // which gives the right code independently of the one under test.
            TempDir fresh;
            WriteMap(fresh, "vector", ini, bin);
            EXPECT_EQ(Codes({"vector"}, hashed, checkAll).front(), CodeOfFiles(fresh, "vector")) << c.what;
            // The count is of maps, not files: one replaced file means one map hashed again.
            EXPECT_EQ(hashed, 1u) << c.what;
        }
    }
}

TEST_F(CodeCacheFolder, AFileWrittenWithinTwoSecondsOfTheCacheIsHashedAgain) {
    // AddMap is avoided here because it would set the write times back an hour.
    WriteMap(m_dir, "vector", kVectorIni, kVectorBin);  // written now
    std::size_t hashed = 0;
    Codes({"vector"}, hashed);
    Codes({"vector"}, hashed);
    EXPECT_EQ(hashed, 1u) << "a file as new as the cache was trusted";
    Backdate("vector.ini");
    Backdate("vector.bin");
    Codes({"vector"}, hashed);  // hashed again: its write time changed
    // By now the cache has recorded the older write times and is itself far newer than the files,
    // so this run takes the code from it.
    Codes({"vector"}, hashed);
    EXPECT_EQ(hashed, 0u);
}

TEST_F(CodeCacheFolder, ADamagedCacheIsRebuiltAndNeverTrusted) {
    AddMap("vector", kVectorIni, kVectorBin);
    std::size_t hashed = 0;
    Codes({"vector"}, hashed);
    const std::string good = *ReadFile(CachePath());
    // The cached fingerprint's first digit changed, as a damaged disk or an editor would.
    std::string damaged = good;
    // The last space before the end line starts the final field of the only entry, its
    // fingerprint. The step of one goes past the space to the first digit.
    const std::size_t digest = damaged.rfind(' ', damaged.find("\nend ")) + 1;
    // The digit is exchanged for another valid one, so the line still has the right form and the
    // damage cannot be found by its shape.
    damaged[digest] = damaged[digest] == '0' ? '1' : '0';
    for (const std::string& bytes :
         {damaged, good.substr(0, good.size() / 2), std::string("garbage"), std::string()}) {
        WriteFile(CachePath(), bytes);
        EXPECT_EQ(Codes({"vector"}, hashed).front(), kVectorCode);
        EXPECT_EQ(hashed, 1u);
        // The rebuilt file must match the first byte for byte. Its contents therefore have to
        // follow from the maps alone and not from the time of saving.
        EXPECT_EQ(*ReadFile(CachePath()), good) << "the cache was not rebuilt";
    }
}

TEST_F(CodeCacheFolder, ACacheCopiedFromAnotherFolderIsNotTrusted) {
    // The other folder holds maps of the same names, sizes and write times, and other bytes, as
    // files copied with their times; its cache is planted here.
    TempDir other;
    // Both files have the sizes of the real ones, 18 and 4 bytes, so that with the write times
    // copied below just the contents tell the maps apart.
    WriteMap(other, "vector", "Name=Test Vectos\r\n", std::string("\x09\x09\x09\x09", 4));
    AddMap("vector", kVectorIni, kVectorBin);
    for (const char* name : {"vector.ini", "vector.bin"})
        fs::last_write_time(other / name, fs::last_write_time(m_dir / name));
    {
        codes::CodeCache cache(other.path());
        cache.Fingerprint("vector");
        // Asserted because the copy below needs this file to exist.
        ASSERT_TRUE(cache.Save());
    }
    fs::copy_file(other / codes::CodeCache::FileName(), CachePath());
    std::size_t hashed = 0;
    EXPECT_EQ(Codes({"vector"}, hashed).front(), kVectorCode);
    // Name, size and write time of the planted entry all fit, yet the map must be hashed and not
    // given the other folder's code.
    EXPECT_EQ(hashed, 1u);
}

TEST_F(CodeCacheFolder, ACacheThatCannotBeWrittenLeavesTheCodesRight) {
    AddMap("vector", kVectorIni, kVectorBin);
    MakeFolder(CachePath());  // a folder where the cache should be: nothing can be written
    std::size_t hashed = 0;
    EXPECT_EQ(Codes({"vector"}, hashed).front(), kVectorCode);
    EXPECT_FALSE(m_saved);
    EXPECT_EQ(Codes({"vector"}, hashed).front(), kVectorCode);
    // Nothing could be saved, so the second run has to hash again. A failed save costs time but
    // does not change a code.
    EXPECT_EQ(hashed, 1u);
    EXPECT_TRUE(fs::is_directory(CachePath()));
    EXPECT_FALSE(fs::exists(CachePath() + ".new")) << "a half-written cache was left";
}

TEST_F(CodeCacheFolder, AfterAWholeListingOnlyTheMapsStillThereAreKept) {
    AddMap("vector", kVectorIni, kVectorBin);
    AddMap("gone", "Name=Gone\r\n", "x");
    std::size_t hashed = 0;
    Codes({"vector", "gone"}, hashed);
    const std::string both = *ReadFile(CachePath());
    // The files of "gone" are still in the folder. Its entry goes because this run does not ask
    // for it, not because the map was deleted.
    Codes({"vector"}, hashed);
    const std::string one = *ReadFile(CachePath());
    EXPECT_LT(one.size(), both.size());
    // The cache is read with the build name of the running platform, since a file written under
    // another one would be refused.
    EXPECT_EQ(codes::ParseCodeCache(one, platform::kStampBuild)->size(), 1u);
}

}  // namespace
