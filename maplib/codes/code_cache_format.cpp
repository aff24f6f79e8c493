// Writing and strictly reading the code cache's lines.
#include "maplib/codes/code_cache_format.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <string_view>
#include <unordered_set>

#include "maplib/codes/map_code.h"

namespace codes {

namespace {

// Turns the cached codes into lines of text and reads them back, giving up the whole text at the
// first check that fails. Base names and digests travel as hexadecimal, stamps as decimal numbers.
// Reading goes from the outside in: the header, the closing line sought from the end, the
// checksum, and only then the entry lines, which ParseEntry takes apart through Fields. Writer and
// reader share the order of the fields, so a change to one needs the same change to the other.
constexpr char kMagic[] = "PELLORIN-CODES 1 ";
constexpr char kEnd[] = "end ";
constexpr std::size_t kMaxBaseName = 1024;  // bytes of a base name; a longer one is no name of ours

// A space or a newline in a base name would split its line; in hexadecimal neither can occur. "K1"
// becomes "4b31". The cast to unsigned char keeps a byte above 127 from giving a negative index.
std::string HexOfText(const std::string& text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// The value of each lower-case hexadecimal digit, -1 for every other byte.
struct HexDigits {
    signed char value[256];
    constexpr HexDigits() : value() {
        for (int c = 0; c < 256; ++c) value[c] = -1;
        for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<signed char>(c - '0');
        for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<signed char>(c - 'a' + 10);
    }
};
constexpr HexDigits kHexDigits;

int DigitValue(char c) { return kHexDigits.value[static_cast<unsigned char>(c)]; }

// Lower-case hexadecimal digits, two a byte, into size bytes at out.
bool BytesOfHex(std::string_view hex, unsigned char* out, std::size_t size) {
    // Odd lengths fail here too: ParseEntry halves the length, so five digits ask for two bytes,
    // and 5 is not 4.
    if (hex.size() != 2 * size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        const int high = DigitValue(hex[2 * i]), low = DigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

void AppendStamp(std::string& line, const platform::FileStamp& stamp) {
    // Each number brings its own leading space, so a stamp can directly follow the name or another
    // stamp. Fields::Stamp reads the four in this order.
    line += ' ' + std::to_string(stamp.size) + ' ' + std::to_string(stamp.writeTime) + ' ' +
            std::to_string(stamp.changeTime) + ' ' + std::to_string(stamp.fileId);
}

std::string ChecksumOf(std::string_view bytes) {
    platform::Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return HexOf(hash.Finish());
}

// Reads the fields of one line, separated by single spaces, each number in decimal in the form
// std::to_string writes (no plus sign, no leading zeros, no "-0") and within its type.
class Fields {
public:
    explicit Fields(std::string_view line) : m_line(line) {}

    // Taking the last word leaves m_pos one beyond the line's length, which is what AtEnd looks
    // for. After "ab" m_pos is 3 with a length of 2; after the word in "ab " it is 3 with a length
    // of 3, so a trailing space is noticed. Two spaces in a row make an empty word, which fails.
    bool Word(std::string_view& word) {
        if (m_pos > m_line.size()) return false;
        const std::size_t end = std::min(m_line.find(' ', m_pos), m_line.size());
        word = m_line.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        return !word.empty();
    }
    template <typename Number>
    bool Read(Number& number) {
        std::string_view word;
        if (!Word(word)) return false;
        using Magnitude = std::make_unsigned_t<Number>;
        const bool negative = std::is_signed_v<Number> && word[0] == '-';
        const std::string_view digits = word.substr(negative ? 1 : 0);
        if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || negative))) return false;
        // A minus sign allows a magnitude one larger: a signed one-byte type would take 127
        // without it and 128 with it.
        const Magnitude limit = static_cast<Magnitude>(
            static_cast<Magnitude>(std::numeric_limits<Number>::max()) + (negative ? 1u : 0u));
        Magnitude value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return false;
            const auto digit = static_cast<Magnitude>(c - '0');
            // Tested before multiplying, so value cannot overflow. With a limit of 255 and value
            // 25, the digit 5 gives 250 / 10 = 25 and passes, while 6 gives 24 and is refused.
            if (value > (limit - digit) / 10) return false;
            value = static_cast<Magnitude>(value * 10 + digit);
        }
        // The most negative number has no positive twin: the negation goes by value - 1.
        number =
            negative ? static_cast<Number>(-static_cast<Number>(value - 1) - 1) : static_cast<Number>(value);
        return true;
    }
    bool Stamp(platform::FileStamp& stamp) {
        return Read(stamp.size) && Read(stamp.writeTime) && Read(stamp.changeTime) && Read(stamp.fileId);
    }
    bool AtEnd() const { return m_pos > m_line.size(); }

private:
    std::string_view m_line;
    std::size_t m_pos = 0;
};

bool ParseEntry(std::string_view line, CachedCode& entry) {
    Fields fields(line);
    std::string_view name, digest;
    if (!fields.Word(name) || name.size() > 2 * kMaxBaseName) return false;
    entry.fileBase.resize(name.size() / 2);
    return BytesOfHex(name, reinterpret_cast<unsigned char*>(&entry.fileBase[0]), entry.fileBase.size()) &&
           fields.Stamp(entry.ini) && fields.Stamp(entry.bin) && fields.Word(digest) &&
           BytesOfHex(digest, entry.fingerprint.data(), entry.fingerprint.size()) && fields.AtEnd();
}

}  // namespace

std::string FormatCodeCache(const std::vector<CachedCode>& entries, const std::string& build) {
    std::string bytes = kMagic + build + "\n";
    for (const CachedCode& entry : entries) {
        std::string line = HexOfText(entry.fileBase);
        AppendStamp(line, entry.ini);
        AppendStamp(line, entry.bin);
        bytes += line + ' ' + HexOf(entry.fingerprint) + '\n';
    }
    const std::string checksum = ChecksumOf(bytes);
    return bytes + kEnd + std::to_string(entries.size()) + ' ' + checksum + '\n';
}

std::optional<std::vector<CachedCode>> ParseCodeCache(const std::string& bytes, const std::string& build) {
    const std::string header = kMagic + build + "\n";
    if (bytes.compare(0, header.size(), header) != 0 || bytes.empty() || bytes.back() != '\n')
        return std::nullopt;
    const std::size_t endLine = bytes.rfind(std::string("\n") + kEnd, bytes.size() - 1);
    // With no entries the newline found is the header's own: endLine + 1 then equals
    // header.size(), and the body is the header alone.
    if (endLine == std::string::npos || endLine + 1 < header.size()) return std::nullopt;
    const std::string_view body(bytes.data(), endLine + 1);

    const std::size_t closingStart = endLine + 1 + std::char_traits<char>::length(kEnd);
    // The text found ends in a space and the last byte is a newline, so closingStart is at most
    // bytes.size() - 1 and this length cannot wrap below zero.
    const std::string_view closingLine(bytes.data() + closingStart, bytes.size() - 1 - closingStart);
    Fields closing(closingLine);
    std::size_t count = 0;
    std::string_view checksum;
    if (!closing.Read(count) || !closing.Word(checksum) || !closing.AtEnd() || checksum != ChecksumOf(body))
        return std::nullopt;

    std::vector<CachedCode> entries;
    entries.reserve(count);
    std::unordered_set<std::string_view> names;
    names.reserve(count);
    for (std::size_t start = header.size(); start < body.size();) {
        const std::size_t end = body.find('\n', start);
        CachedCode entry;
        if (!ParseEntry(body.substr(start, end - start), entry)) return std::nullopt;
        entries.push_back(std::move(entry));
        start = end + 1;
    }
    if (entries.size() != count) return std::nullopt;
    // A pass of its own, because the set holds views into the entries' names: while the vector
    // still grew, moving a short string would leave its earlier view dangling.
    for (const CachedCode& entry : entries) {
        if (!names.insert(entry.fileBase).second) return std::nullopt;
    }
    return entries;
}

}  // namespace codes
