// The index reader: a well-formed index read piece by piece, and a table of broken or hostile ones
// that are refused with the field named.
#include <gtest/gtest.h>

#include "maplib/codes/map_code.h"
#include "maplib/index/index_reader.h"

namespace {

using map_index::Entry;
using map_index::ReadIndex;
using map_index::ReadResult;

// Feeds index texts to ReadIndex and checks what comes out. A source callback hands over the text
// piece by piece until it returns false, a second callback receives each map as it is read, and
// the result carries success or a message, the number of maps and the mirrors. Pieces and Read
// supply the text; MapObject builds a valid map, and Replaced spoils a single spot of it, so that
// a refusal can be put down to that one change.
const std::string kHashA(64, 'a');
// The code of the fingerprint kHashA: 0xAAAA... read five bits at a time is 10101 01010 ...
const std::string kCodeA = "NANAN-ANANA";
// Differs from kHashA, so that a reader mixing up the hashes of .ini and .bin would be caught, and
// so that replacing it touches the .ini hash alone.
const std::string kHashB = std::string(63, '0') + "f";

// Pastes name and title in as raw JSON, so the caller escapes them. The two file objects give size
// and sha256 in opposite order, since a reader must take both orders, and the .bin size is 2^32,
// the largest one accepted: the refusal table has 4294967297, one above it.
std::string MapObject(const std::string& name, const std::string& title) {
    return R"({"code": ")" + kCodeA + R"(", "fingerprint": ")" + kHashA + R"(", "name": ")" + name +
           R"(", "title": ")" + title + R"(", "ini": {"size": 42, "sha256": ")" + kHashB +
           R"("}, "bin": {"sha256": ")" + kHashA + R"(", "size": 4294967296}})";
}

// Built at start-up from the strings above, which must stay above it: objects of one source file
// are initialised in the order they are written.
const std::string kGood =
    "{\"schema\": 1,\n \"maps\": [" + MapObject("canyon", "Canyon \\u00e9 Run") + ", " +
    MapObject("delta_v2", "") +
    "],\n \"mirrors\": [\"https://mirror.example/maps/\", \"http://127.0.0.1:8080/\"]}\n";

// Hands the text out in pieces of the given size.
class Pieces {
public:
    // Holds a reference, so the text must outlive the object. The size must be above zero, or a
    // text that is not empty would yield empty pieces for ever.
    Pieces(const std::string& text, std::size_t size) : m_text(text), m_size(size) {}
    // Points into the text without copying. Ten bytes at size 4 come as 4, 4 and 2, then the
    // answer is false; an empty text answers false at the first call.
    bool operator()(const char*& data, std::size_t& size) {
        if (m_at == m_text.size()) return false;
        data = m_text.data() + m_at;
        size = std::min(m_size, m_text.size() - m_at);
        m_at += size;
        return true;
    }
    std::size_t at() const { return m_at; }

private:
    const std::string& m_text;
    std::size_t m_size;
    std::size_t m_at = 0;
};

ReadResult Read(const std::string& text, std::vector<Entry>* entries = nullptr) {
    Pieces pieces(text, 4096);
    return ReadIndex(std::ref(pieces), [&](const Entry& entry) {
        if (entries) entries->push_back(entry);
    });
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(IndexReader, ReadsEveryFieldOfAWellFormedIndex) {
    std::vector<Entry> entries;
    const ReadResult result = Read(kGood, &entries);
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(result.entryCount, 2u);
    EXPECT_EQ(result.mirrors,
              (std::vector<std::string>{"https://mirror.example/maps/", "http://127.0.0.1:8080/"}));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].code, kCodeA);
    EXPECT_EQ(entries[0].fingerprint, kHashA);
    EXPECT_EQ(entries[0].name, "canyon");
    EXPECT_EQ(entries[0].title, "Canyon \xC3\xA9 Run");
    EXPECT_EQ(entries[0].ini.size, 42u);
    EXPECT_EQ(entries[0].ini.sha256, kHashB);
    // 2^32 needs 33 bits, so a size squeezed through 32 bits would come out as 0 here.
    EXPECT_EQ(entries[0].bin.size, std::uint64_t{1} << 32);
    EXPECT_EQ(entries[0].bin.sha256, kHashA);
    EXPECT_EQ(entries[1].name, "delta_v2");
    EXPECT_EQ(entries[1].title, "");
}

TEST(IndexReader, HandsOutEachMapBeforeReadingFurther) {
    // One byte a piece makes at() the exact number of bytes the reader has asked for when a map is
    // handed out.
    Pieces pieces(kGood, 1);
    std::vector<std::size_t> readWhenHandedOut;
    // std::ref is needed here: a copy of pieces would advance on its own and leave at() at 0.
    const ReadResult result =
        ReadIndex(std::ref(pieces), [&](const Entry&) { readWhenHandedOut.push_back(pieces.at()); });
    ASSERT_TRUE(result.ok) << result.problem;
    ASSERT_EQ(readWhenHandedOut.size(), 2u);
    // The first map is handed out while the second is still unread.
    EXPECT_LT(readWhenHandedOut[0], kGood.find("delta_v2"));
    EXPECT_LT(readWhenHandedOut[1], kGood.find("mirrors"));
}

struct RefusedCase {
    const char* what;
    std::string text;
    std::string problem;  // what the message must hold
};

TEST(IndexReader, RefusesBrokenAndHostileIndexes) {
    const std::string map = MapObject("canyon", "Canyon");
    const std::string one = "{\"schema\": 1, \"maps\": [" + map + "]}";
    // The text in one is valid as it stands, mirrors being optional. Of the sizes, 4294967297 is
    // one past the limit and 18446744073709551616 is 2^64, one past what 64 bits hold. The last
    // case has a key of 39 letters, a control character and 60 more letters: the message shows its
    // first 40 characters, with ? for the control character, and then three dots.
    const RefusedCase cases[] = {
        {"empty", "", "not well-formed JSON at byte 1"},
        {"truncated", one.substr(0, one.size() - 3), "not well-formed JSON"},
        {"trailing bytes", one + " {}", "not well-formed JSON"},
        {"invalid UTF-8", Replaced(one, "Canyon", "Can\xC3yon"), "not well-formed JSON"},
        {"a list at the top", "[" + one + "]", "the index: a list is not expected here"},
        {"schema not first", R"({"maps": [], "schema": 1})", "schema must be its first member"},
        {"schema 2", R"({"schema": 2, "maps": []})", "schema version 2 is not supported"},
        {"schema as text", R"({"schema": "1", "maps": []})", "schema: a text is not expected here"},
        {"schema twice", R"({"schema": 1, "schema": 1, "maps": []})", "schema given twice"},
        {"no maps", R"({"schema": 1})", "no maps member"},
        {"unknown member", R"({"schema": 1, "maps": [], "extra": 0})", "unknown member \"extra\""},
        {"maps as an object", R"({"schema": 1, "maps": {}})", "maps: an object is not expected here"},
        {"a map as text", R"({"schema": 1, "maps": ["x"]})", "maps[0]: a text is not expected here"},
        {"a map as a list", R"({"schema": 1, "maps": [[]]})", "maps[0]: a list is not expected here"},
        {"no code", Replaced(one, R"("code": "NANAN-ANANA", )", ""), "maps[0]: no code member"},
        {"code of another fingerprint", Replaced(one, "NANAN-ANANA", "NANAN-ANANB"),
         "maps[0].code: not the code of the map's fingerprint"},
        {"code in lower case", Replaced(one, "NANAN-ANANA", "nanan-anana"), "maps[0].code: not a map code"},
        {"code with O for 0", Replaced(one, "NANAN-ANANA", "NANAN-ANANO"), "maps[0].code: not a map code"},
        {"code without its dash", Replaced(one, "NANAN-ANANA", "NANANANANA"), "maps[0].code: not a map code"},
        {"code as a number", Replaced(one, "\"NANAN-ANANA\"", "12"), "maps[0].code: a number"},
        {"no bin", Replaced(one, R"(, "bin": {"sha256": ")" + kHashA + R"(", "size": 4294967296})", ""),
         "maps[0]: no bin member"},
        {"name twice", Replaced(one, R"("name": "canyon")", R"("name": "canyon", "name": "b")"),
         "maps[0]: name given twice"},
        {"unknown map member", Replaced(one, R"("name": )", R"("path": "/etc/passwd", "name": )"),
         "maps[0]: unknown member \"path\""},
        {"name with a slash", Replaced(one, R"("canyon")", R"("../canyon")"), "maps[0].name: not a name"},
        {"name with a backslash", Replaced(one, R"("canyon")", R"("c:\\canyon")"),
         "maps[0].name: not a name"},
        {"device name", Replaced(one, R"("canyon")", R"("aux")"), "maps[0].name: not a name"},
        {"empty name", Replaced(one, R"("canyon")", R"("")"), "maps[0].name: not a name"},
        {"hidden name", Replaced(one, R"("canyon")", R"(".canyon")"), "maps[0].name: not a name"},
        {"long name", Replaced(one, R"("canyon")", "\"" + std::string(256, 'n') + "\""), "maps[0].name"},
        {"name as a number", Replaced(one, R"("canyon")", "7"), "maps[0].name: a number is not expected"},
        {"title with a control character", Replaced(one, "Canyon", "Can\\u001byon"), "maps[0].title"},
        {"title with NUL", Replaced(one, "Canyon", "Can\\u0000yon"), "maps[0].title"},
        {"long title", Replaced(one, "Canyon", std::string(4097, 't')), "maps[0].title"},
        {"short fingerprint", Replaced(one, kHashA + R"(", "name")", "abc\", \"name\""),
         "maps[0].fingerprint"},
        {"upper-case hash", Replaced(one, kHashB, std::string(64, 'F')), "maps[0].ini.sha256: not 64"},
        {"hash with non-hex", Replaced(one, kHashB, std::string(63, '0') + "g"), "maps[0].ini.sha256"},
        {"negative size", Replaced(one, "42", "-42"), "maps[0].ini.size: a negative number"},
        {"fractional size", Replaced(one, "42", "42.0"), "maps[0].ini.size: a fraction"},
        {"size beyond 64 bits", Replaced(one, "42", "18446744073709551616"), "maps[0].ini.size: a fraction"},
        {"size over 4 GiB", Replaced(one, "4294967296", "4294967297"), "maps[0].bin.size: a file larger"},
        {"size as text", Replaced(one, "42", "\"42\""), "maps[0].ini.size: a text"},
        {"no size", Replaced(one, R"("size": 42, )", ""), "maps[0].ini: no size member"},
        {"unknown file member", Replaced(one, R"("size": 42)", R"("size": 42, "url": "x")"),
         "maps[0].ini: unknown member \"url\""},
        {"null", Replaced(one, "42", "null"), "maps[0].ini.size: null"},
        {"true", Replaced(one, "42", "true"), "maps[0].ini.size: true or false"},
        {"second map broken", "{\"schema\": 1, \"maps\": [" + map + ", " + Replaced(map, "42", "-1") + "]}",
         "maps[1].ini.size"},
        {"long unknown key shown short",
         "{\"schema\": 1, \"maps\": [], \"" + std::string(39, 'k') + "\\u001b" + std::string(60, 'k') +
             "\": 1}",
         "unknown member \"" + std::string(39, 'k') + "?...\""},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult result = Read(c.text);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
        // Holds for the broken second map too, although the first one may already have been handed
        // out: a caller must not rely on the maps it got until ok is true.
        EXPECT_EQ(result.entryCount, 0u);
        EXPECT_TRUE(result.mirrors.empty());
    }
}

TEST(IndexReader, RefusesMirrorsThatAreNotHttpBaseUrls) {
    const char* const refused[] = {
        "file:///etc/",     "ftp://host/",   "https://host",         "https:///path/",
        "http://",          "HTTP://host/",  "https://host/a b/",    "https://host/?q=1/",
        "https://host/#f/", "https://h\\x/", "javascript:alert(1)/", "https://h\x7F/",
        "//host/",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(map_index::IsBaseUrl(url));
    }
    for (const char* text : {"caf\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(map_index::IsTitle(text));  // cut short, overlong, a surrogate, past U+10FFFF, stray
        // The leading m gives the name a plain first letter, so that the bad bytes after it are
        // what gets it refused.
        EXPECT_FALSE(map_index::IsMapName(std::string("m") + text));
    }
    EXPECT_TRUE(map_index::IsTitle("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x97\xBA"));
    // Well formed but for its length, which is the limit plus 14: 13 characters before the filler
    // and a slash after it.
    const std::string tooLong = "https://host/" + std::string(map_index::kUrlLimit, 'p') + "/";
    EXPECT_FALSE(map_index::IsBaseUrl(tooLong));
    EXPECT_TRUE(map_index::IsBaseUrl("https://host:8443/maps/"));

    const ReadResult bad = Read(R"({"schema": 1, "maps": [], "mirrors": ["https://a/", "file:///etc/"]})");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.problem.find("mirrors[1]: not an http or https base URL"), std::string::npos)
        << bad.problem;

    std::string many = R"({"schema": 1, "maps": [], "mirrors": [)";
    // Running up to and including the limit gives one mirror too many, 17 for the limit of 16
    // named in the message. The same valid URL each time leaves the count as the only fault.
    for (std::size_t i = 0; i <= map_index::kMirrorLimit; ++i)
        many += (i ? ", " : "") + std::string("\"http://m/\"");
    const ReadResult tooMany = Read(many + "]}");
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(tooMany.problem.find("more than 16 mirrors"), std::string::npos) << tooMany.problem;
}

// An index of exactly the limit is read; one byte more is refused, however well-formed.
TEST(IndexReader, RefusesAnIndexOverItsSizeLimit) {
    const std::string head = R"({"schema": 1, "maps": []})";
    // Spaces after the closing brace are valid JSON, so size is all that separates the two rounds.
    for (const std::uint64_t size : {map_index::kSizeLimit, map_index::kSizeLimit + 1}) {
        SCOPED_TRACE(size);
        // One block of 64 KiB is handed out again and again, which saves building 64 MiB of text.
        // For the size at the limit, 67108864 bytes, that makes the 25 bytes of head, 1023 full
        // blocks and a last one of 65511.
        const std::string spaces(1 << 16, ' ');
        std::uint64_t left = size;
        bool headDone = false;
        const auto source = [&](const char*& data, std::size_t& piece) {
            if (left == 0) return false;
            const std::string& from = headDone ? spaces : head;
            headDone = true;
            piece = static_cast<std::size_t>(std::min<std::uint64_t>(from.size(), left));
            data = from.data();
            left -= piece;
            return true;
        };
        const ReadResult result = ReadIndex(source, [](const Entry&) {});
        EXPECT_EQ(result.ok, size == map_index::kSizeLimit) << result.problem;
        if (!result.ok) {
            EXPECT_EQ(result.problem, "the index is larger than 64 MiB");
        }
    }
}

}  // namespace
