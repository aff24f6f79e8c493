// The index reader: nlohmann/json's event parser over a size-limited stream, and a small state
// machine that accepts exactly the layout of map_index.h and nothing else.
#include "maplib/index/index_reader.h"

#include <istream>
#include <nlohmann/json.hpp>
#include <streambuf>

#include "maplib/codes/map_code.h"
#include "maplib/import/map_importer_names.h"
#include "maplib/names/text_codes.h"

namespace map_index {

namespace {

// Hands the source's pieces to the parser and stops at the size limit.
class LimitedBuffer : public std::streambuf {
public:
    // The source is kept by reference and must outlive the buffer.
    LimitedBuffer(const ByteSource& source, std::uint64_t limit) : m_source(source), m_limit(limit) {}
    bool TooLarge() const { return m_tooLarge; }

protected:
    int_type underflow() override {
        const char* data = nullptr;
        std::size_t size = 0;
        do {
            // An empty piece is not the end: the loop asks again until bytes come or the source
            // returns false.
            if (m_tooLarge || !m_source(data, size)) return traits_type::eof();
        } while (size == 0);
        // m_total never exceeds m_limit, so the subtraction cannot wrap. With a limit of 100 and
        // 90 bytes handed out, a piece of 10 passes and one of 11 is refused whole.
        if (size > m_limit - m_total) {
            m_tooLarge = true;
            return traits_type::eof();
        }
        m_total += size;
        char* begin = const_cast<char*>(data);  // only read: the buffer has no put area
        // The parser reads straight from the source's memory, without a copy, so a piece must stay
        // valid until the next one is asked for.
        setg(begin, begin, begin + size);
        return traits_type::to_int_type(*gptr());
    }

private:
    const ByteSource& m_source;
    const std::uint64_t m_limit;
    std::uint64_t m_total = 0;
    bool m_tooLarge = false;
};

// The order matters: kFieldNames is indexed by these values, and key() looks names up in the
// ranges Schema to Maps, Code to Bin, and Size to Sha256. A new field must go into its object's
// range and into the name table at the same place.
enum class Field { None, Schema, Mirrors, Maps, Code, Fingerprint, Name, Title, Ini, Bin, Size, Sha256 };
const char* const kFieldNames[] = {"",     "schema", "mirrors", "maps", "code", "fingerprint",
                                   "name", "title",  "ini",     "bin",  "size", "sha256"};

// One bit per field, so an unsigned holds the set of members seen: Schema is 1 and gives 2,
// Mirrors is 2 and gives 4.
unsigned Bit(Field field) { return 1u << static_cast<unsigned>(field); }
const char* NameOf(Field field) { return kFieldNames[static_cast<unsigned>(field)]; }

// Right only for 0-9 and a-f; callers check the text first.
int HexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The digest that 64 lower-case hexadecimal digits spell (checked before).
platform::Sha256Digest DigestOf(const std::string& hex) {
    platform::Sha256Digest digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // Two digits make one byte: "3f" gives 3 * 16 + 15 = 63.
        digest[i] = static_cast<std::uint8_t>(HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]));
    }
    return digest;
}

// Where the parser is: which object or list it is in.
enum class Context { Root, Top, Mirrors, Maps, Map, File, End };

// A key as it may be shown in a message: printable ASCII only, and short.
std::string Shown(const std::string& text) {
    std::string shown;
    // Each byte outside printable ASCII becomes a question mark, so a character of several bytes
    // shows as several of them.
    for (const char c : text.substr(0, 40)) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text.size() > 40 ? shown + "..." : shown;
}

class IndexEvents {
public:
    using json = nlohmann::json;

    // The parser calls the methods below as it meets each piece of JSON, and a false return stops
    // it. m_context says which object or list is open and m_field which member's value is due;
    // together they decide whether a piece is allowed.
    IndexEvents(const EntryHandler& onEntry, ReadResult& result) : m_onEntry(onEntry), m_result(result) {}
    const std::string& Problem() const { return m_problem; }

    bool null() { return Unexpected("null"); }
    bool boolean(bool) { return Unexpected("true or false"); }
    bool number_integer(json::number_integer_t) { return Unexpected("a negative number"); }
    bool number_float(json::number_float_t, const json::string_t&) {
        return Unexpected("a fraction or a number too large");
    }
    bool binary(json::binary_t&) { return Unexpected("binary data"); }

    bool number_unsigned(json::number_unsigned_t number) {
        // Numbers are allowed in two places only: the schema version and a file's size.
        if (m_context == Context::Top && m_field == Field::Schema) {
            if (number != kSchemaVersion) {
                return Fail("schema version " + std::to_string(number) +
                            " is not supported; this program reads version " +
                            std::to_string(kSchemaVersion));
            }
            return Took();
        }
        if (m_context == Context::File && m_field == Field::Size) {
            if (number > kFileSizeLimit) return Fail(Path() + ": a file larger than 4 GiB");
            // m_file points to the ini or bin record of m_entry, set when the file's object was
            // opened.
            m_file->size = number;
            return Took();
        }
        return Unexpected("a number");
    }

    bool string(json::string_t& text) {
        if (m_context == Context::Mirrors) {
            // Checked before adding, so exactly kMirrorLimit mirrors are accepted and the next one
            // fails.
            if (m_result.mirrors.size() == kMirrorLimit) {
                return Fail("mirrors: more than " + std::to_string(kMirrorLimit) + " mirrors");
            }
            if (!IsBaseUrl(text)) return Fail(Path() + ": not an http or https base URL ending in a slash");
            m_result.mirrors.push_back(text);
            return true;
        }
        if (m_context == Context::File && m_field == Field::Sha256) {
            if (!IsSha256Text(text)) return Fail(Path() + ": not 64 lower-case hexadecimal digits");
            m_file->sha256 = text;
            return Took();
        }
        if (m_context != Context::Map) return Unexpected("a text");
        switch (m_field) {
        case Field::Code:
            // Comparing the parsed code with the text accepts only the spelling that ParseCode
            // itself returns; any other spelling it might read is refused.
            if (codes::ParseCode(text) != text)
                return Fail(Path() + ": not a map code in the form XXXXX-XXXXX");
            m_entry.code = text;
            break;
        case Field::Fingerprint:
            if (!IsSha256Text(text)) return Fail(Path() + ": not 64 lower-case hexadecimal digits");
            m_entry.fingerprint = text;
            break;
        case Field::Name:
            if (!IsMapName(text)) return Fail(Path() + ": not a name a map file can have");
            m_entry.name = text;
            break;
        case Field::Title:
            if (!IsTitle(text)) return Fail(Path() + ": a title with control characters or over 4096 bytes");
            m_entry.title = text;
            break;
        default: return Unexpected("a text");
        }
        return Took();
    }

    bool start_object(std::size_t) {
        if (m_context == Context::Root) return Enter(Context::Top);
        if (m_context == Context::Maps) {
            // Starts from an empty entry, so nothing of the previous map carries over.
            m_entry = Entry();
            return Enter(Context::Map);
        }
        if (m_context == Context::Map && (m_field == Field::Ini || m_field == Field::Bin)) {
            // key() will overwrite m_field inside the file's object, so the outer name is kept
            // apart for the messages.
            m_fileField = m_field;
            m_file = m_field == Field::Ini ? &m_entry.ini : &m_entry.bin;
            return Enter(Context::File);
        }
        return Unexpected("an object");
    }

    bool start_array(std::size_t) {
        if (m_context == Context::Top && m_field == Field::Mirrors) return Enter(Context::Mirrors);
        if (m_context == Context::Top && m_field == Field::Maps) return Enter(Context::Maps);
        return Unexpected("a list");
    }

    // Accepts a key only if the open object may have it and has not had it yet, then makes it the
    // field whose value comes next.
    bool key(json::string_t& name) {
        Field field = Field::None;
        switch (m_context) {
        case Context::Top: field = Find(name, Field::Schema, Field::Maps); break;
        case Context::Map: field = Find(name, Field::Code, Field::Bin); break;
        case Context::File: field = Find(name, Field::Size, Field::Sha256); break;
        default: break;
        }
        const std::string where = m_context == Context::Top ? std::string("the index") : Path();
        if (field == Field::None) return Fail(where + ": unknown member \"" + Shown(name) + "\"");
        // m_seen.back() belongs to the innermost open object, so a size in ini does not clash with
        // a size in bin.
        if (m_seen.back() & Bit(field)) return Fail(where + ": " + name + " given twice");
        // With the version checked first, no mirror or map of an unsupported layout is read.
        if (m_context == Context::Top && field != Field::Schema && !(m_seen.back() & Bit(Field::Schema))) {
            return Fail("the index: schema must be its first member");
        }
        m_seen.back() |= Bit(field);
        m_field = field;
        return true;
    }

    bool end_object() {
        switch (m_context) {
        case Context::Top:
            // Mirrors may be missing. Schema needs no test here, because key() lets no other
            // member come before it.
            if (!(m_seen.back() & Bit(Field::Maps))) return Fail("the index: no maps member");
            return Leave(Context::End);
        case Context::Map:
            for (const Field field :
                 {Field::Code, Field::Fingerprint, Field::Name, Field::Title, Field::Ini, Field::Bin}) {
                if (!(m_seen.back() & Bit(field))) return Fail(Path() + ": no " + NameOf(field) + " member");
            }
            // Can only be checked once the map's object closes, since code and fingerprint may
            // come in either order.
            if (!IsCodeOf(m_entry.code, m_entry.fingerprint)) {
                return Fail(Path() + ".code: not the code of the map's fingerprint");
            }
            // Entries are handed over while the rest is still unread. If a later part is refused,
            // the handler has already had the earlier maps, so its caller must wait for
            // ReadResult::ok before relying on them.
            m_onEntry(m_entry);
            // Raised after the map is complete, so while a map is being read the count is its
            // position from 0, as Path() shows it.
            ++m_result.entryCount;
            return Leave(Context::Maps);
        case Context::File:
            for (const Field field : {Field::Size, Field::Sha256}) {
                if (!(m_seen.back() & Bit(field))) return Fail(Path() + ": no " + NameOf(field) + " member");
            }
            return Leave(Context::Map);
        default: return false;  // the parser pairs brackets itself
        }
    }

    // Both lists are members of the top object, so closing either one leads back there.
    bool end_array() { return Leave(Context::Top); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        return Fail("not well-formed JSON at byte " + std::to_string(position));
    }

private:
    // Searching only the given range makes a known name in the wrong object count as unknown, such
    // as "size" directly in a map.
    static Field Find(const std::string& name, Field first, Field last) {
        for (unsigned f = static_cast<unsigned>(first); f <= static_cast<unsigned>(last); ++f) {
            if (name == kFieldNames[f]) return static_cast<Field>(f);
        }
        return Field::None;
    }

    // The field about to be read, for messages: maps[3].ini.size.
    std::string Path() const {
        const std::string map = "maps[" + std::to_string(m_result.entryCount) + "]";
        switch (m_context) {
        case Context::Mirrors: return "mirrors[" + std::to_string(m_result.mirrors.size()) + "]";
        case Context::Maps: return map;
        case Context::Map: return m_field == Field::None ? map : map + "." + NameOf(m_field);
        // Within a file's object both names are needed: m_fileField gives ini or bin, and m_field
        // the member inside it, if one is due.
        case Context::File:
            return map + "." + NameOf(m_fileField) +
                   (m_field == Field::None ? "" : std::string(".") + NameOf(m_field));
        default: return m_field == Field::None ? std::string("the index") : NameOf(m_field);
        }
    }

    bool Unexpected(const char* found) {
        return Fail((m_context == Context::Root ? std::string("the index") : Path()) + ": " + found +
                    " is not expected here");
    }
    bool Fail(const std::string& problem) {
        // The first problem is kept, so a later report cannot hide the cause.
        if (m_problem.empty()) m_problem = problem;
        return false;
    }
    bool Took() {
        // The value has been read, so no member is pending; Path() then names the object itself.
        m_field = Field::None;
        return true;
    }
    bool Enter(Context context) {
        m_context = context;
        // Each open object or list has its own set of seen members, pushed here and popped in
        // Leave, so the two must stay paired.
        m_seen.push_back(0);
        if (context != Context::Mirrors && context != Context::Maps) m_field = Field::None;
        return true;
    }
    bool Leave(Context context) {
        m_seen.pop_back();
        m_context = context;
        // The closed object or list was itself a member's value or a list's element, so the
        // pending field is cleared here too.
        return Took();
    }

    const EntryHandler& m_onEntry;
    ReadResult& m_result;
    Context m_context = Context::Root;
    Field m_field = Field::None;      // the member whose value comes next
    Field m_fileField = Field::None;  // ini or bin, while in a file's object
    std::vector<unsigned> m_seen;     // the members seen, per open object or list
    Entry m_entry;
    FileRecord* m_file = nullptr;
    std::string m_problem;
};

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

bool IsSha256Text(const std::string& text) {
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!IsLowerHex(c)) return false;
    }
    return true;
}

bool IsCodeOf(const std::string& code, const std::string& fingerprint) {
    // The text check must come first: DigestOf reads 64 characters without checking them.
    return IsSha256Text(fingerprint) && code == codes::CodeOf(DigestOf(fingerprint));
}

bool IsBaseUrl(const std::string& url) {
    std::size_t hostStart = 0;
    // At most one of the two matches, as they differ at the fifth character. hostStart stays 0 for
    // any other scheme, which the next test refuses.
    if (url.compare(0, 7, "http://") == 0) hostStart = 7;
    if (url.compare(0, 8, "https://") == 0) hostStart = 8;
    if (hostStart == 0 || url.size() > kUrlLimit || url.size() <= hostStart || url[hostStart] == '/' ||
        url.back() != '/') {
        return false;
    }
    for (const char c : url) {
        // Spaces, control characters and bytes outside ASCII are refused, and so are the marks of
        // a query or fragment, since a base URL has to end in its path.
        if (c <= 0x20 || c >= 0x7F || c == '?' || c == '#' || c == '\\') return false;
    }
    return true;
}

bool IsMapName(const std::string& name) {
    // Besides being a valid Windows file name, it must not begin with a dot.
    return name.size() <= kNameLimit && import_names::IsWindowsFileName(name) && name.find('.') != 0 &&
           text_codes::IsUtf8(name);
}

std::string AsciiFolded(std::string text) {
    // Only A to Z change, so the bytes of other UTF-8 characters stay as they are.
    for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

bool IsTitle(const std::string& title) {
    if (title.size() > kTitleLimit || !text_codes::IsUtf8(title)) return false;
    for (const char c : title) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative and
        // taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

ReadResult ReadIndex(const ByteSource& source, const EntryHandler& onEntry, std::uint64_t sizeLimit) {
    ReadResult result;
    LimitedBuffer buffer(source, sizeLimit);
    std::istream stream(&buffer);
    IndexEvents events(onEntry, result);
    const bool parsed = nlohmann::json::sax_parse(stream, &events);
    // Tested before the parser's verdict, because the parser sees the limit as an early end of
    // input and would call the JSON malformed.
    if (buffer.TooLarge()) {
        // Clears the mirrors and the count gathered before the failure, so a failed read returns
        // just its problem.
        result = ReadResult();
        // Whole MiB limits are shown as such: 8388608 becomes "8 MiB", while 1000 becomes "1000
        // bytes".
        result.problem = sizeLimit % (1 << 20) == 0
                             ? "the index is larger than " + std::to_string(sizeLimit >> 20) + " MiB"
                             : "the index is larger than " + std::to_string(sizeLimit) + " bytes";
    } else if (!parsed) {
        result = ReadResult();
        result.problem = events.Problem();
    } else {
        result.ok = true;
    }
    return result;
}

}  // namespace map_index
