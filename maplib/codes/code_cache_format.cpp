// Writing and strictly reading the code cache's lines.
#include "maplib/codes/code_cache_format.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "maplib/codes/map_code.h"

namespace codes {

namespace {

constexpr char kMagic[] = "PELLORIN-CODES 1 ";
constexpr char kEnd[] = "end ";
constexpr std::size_t kMaxBaseName = 1024;  // bytes of a base name; a longer one is no name of ours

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

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Lower-case hexadecimal digits, two a byte, into bytes.
bool BytesOfHex(const std::string& hex, std::string& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = DigitValue(hex[i]), low = DigitValue(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

void AppendStamp(std::string& line, const platform::FileStamp& stamp) {
    line += ' ' + std::to_string(stamp.size) + ' ' + std::to_string(stamp.writeTime) + ' ' +
            std::to_string(stamp.changeTime) + ' ' + std::to_string(stamp.fileId);
}

std::string ChecksumOf(const std::string& bytes) {
    platform::Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return HexOf(hash.Finish());
}

// Reads the fields of one line, separated by single spaces, each a whole number in the form
// std::to_string writes (no sign on unsigned fields, no leading zeros, no spaces).
class Fields {
public:
    explicit Fields(const std::string& line) : m_line(line) {}

    bool Word(std::string& word) {
        if (m_pos > m_line.size()) return false;
        const std::size_t end = std::min(m_line.find(' ', m_pos), m_line.size());
        word = m_line.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        return !word.empty();
    }
    template <typename Number>
    bool Read(Number& number) {
        std::string word;
        if (!Word(word)) return false;
        const char* end = word.data() + word.size();
        const auto result = std::from_chars(word.data(), end, number);
        return result.ec == std::errc() && result.ptr == end && std::to_string(number) == word;
    }
    bool Stamp(platform::FileStamp& stamp) {
        return Read(stamp.size) && Read(stamp.writeTime) && Read(stamp.changeTime) && Read(stamp.fileId);
    }
    bool AtEnd() const { return m_pos > m_line.size(); }

private:
    const std::string& m_line;
    std::size_t m_pos = 0;
};

bool ParseEntry(const std::string& line, CachedCode& entry) {
    Fields fields(line);
    std::string name, digest, digestBytes;
    if (!fields.Word(name) || name.size() > 2 * kMaxBaseName || !BytesOfHex(name, entry.fileBase) ||
        !fields.Stamp(entry.ini) || !fields.Stamp(entry.bin) || !fields.Word(digest) ||
        digest.size() != 2 * entry.fingerprint.size() || !BytesOfHex(digest, digestBytes) || !fields.AtEnd())
        return false;
    std::copy(digestBytes.begin(), digestBytes.end(), entry.fingerprint.begin());
    return true;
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
    if (endLine == std::string::npos || endLine + 1 < header.size()) return std::nullopt;
    const std::string body = bytes.substr(0, endLine + 1);

    const std::size_t closingStart = endLine + 1 + std::char_traits<char>::length(kEnd);
    const std::string closingLine = bytes.substr(closingStart, bytes.size() - 1 - closingStart);
    Fields closing(closingLine);
    std::size_t count = 0;
    std::string checksum;
    if (!closing.Read(count) || !closing.Word(checksum) || !closing.AtEnd() || checksum != ChecksumOf(body))
        return std::nullopt;

    std::vector<CachedCode> entries;
    std::set<std::string> names;
    for (std::size_t start = header.size(); start < body.size();) {
        const std::size_t end = body.find('\n', start);
        CachedCode entry;
        if (!ParseEntry(body.substr(start, end - start), entry) || !names.insert(entry.fileBase).second)
            return std::nullopt;
        entries.push_back(std::move(entry));
        start = end + 1;
    }
    if (entries.size() != count) return std::nullopt;
    return entries;
}

}  // namespace codes
