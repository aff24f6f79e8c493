// Writing and reading search files, one line at a time.
#include "maplib/index/search_file.h"

#include <cstring>
#include <string_view>

#include "maplib/platform/file_writer.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"

namespace map_index {

namespace {

const char kMagic[] = "pellorin-search 1";
const char kEndMark[] = "end\t";           // the last line: the mark, then the mirrors
constexpr std::size_t kLineLimit = 16384;  // longer than any line a written file holds
constexpr std::size_t kEtagLimit = 256;

bool IsPrintable(const std::string& text) {
    for (const char c : text) {
        if (c < 0x20 || c >= 0x7F) return false;
    }
    return true;
}

std::string EntryLine(const Entry& entry) {
    return entry.code + '\t' + entry.fingerprint + '\t' + entry.name + '\t' + entry.title + '\t' +
           std::to_string(entry.ini.size) + '\t' + entry.ini.sha256 + '\t' + std::to_string(entry.bin.size) +
           '\t' + entry.bin.sha256 + '\n';
}

std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

std::optional<std::uint64_t> Number(std::string_view text, std::uint64_t limit) {
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value <= limit ? std::optional<std::uint64_t>(value) : std::nullopt;
}

constexpr std::size_t kEntryFields = 8;

// A map's line into entry, whose strings keep their room from line to line (a copy of 100,000
// maps is read without an allocation a line). False when the line is not a sound map.
bool ReadEntry(const std::string& line, Entry& entry) {
    std::string_view f[kEntryFields];
    std::size_t start = 0;
    for (std::size_t i = 0; i < kEntryFields; ++i) {
        const std::size_t end = line.find('\t', start);
        if ((end == std::string::npos) != (i == kEntryFields - 1)) return false;  // not 8 fields
        f[i] =
            std::string_view(line).substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end + 1;
    }
    entry.code.assign(f[0]);
    entry.fingerprint.assign(f[1]);
    entry.name.assign(f[2]);
    entry.title.assign(f[3]);
    entry.ini.sha256.assign(f[5]);
    entry.bin.sha256.assign(f[7]);
    const auto iniSize = Number(f[4], kFileSizeLimit), binSize = Number(f[6], kFileSizeLimit);
    if (!iniSize || !binSize || !IsSha256Text(entry.ini.sha256) || !IsSha256Text(entry.bin.sha256) ||
        !IsCodeOf(entry.code, entry.fingerprint) || !IsMapName(entry.name) || !IsTitle(entry.title)) {
        return false;
    }
    entry.ini.size = *iniSize;
    entry.bin.size = *binSize;
    return true;
}

// The lines of a file, each without its line feed; a last line without one is damage.
class LineReader {
public:
    bool Open(const std::string& path) { return m_file.Open(path); }
    // False at the end, or on a line too long or cut short (damaged() then says so).
    bool Next(std::string& line) {
        line.clear();
        for (;;) {
            if (m_at == m_size) {
                if (!m_file.Read(m_data, m_size)) {
                    m_damaged = !line.empty();
                    return false;
                }
                m_at = 0;
            }
            const char* start = m_data + m_at;
            const void* feed = std::memchr(start, '\n', m_size - m_at);
            const std::size_t length =
                feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) : m_size - m_at;
            line.append(start, length);
            m_at += length;
            if (line.size() > kLineLimit) {
                m_damaged = true;
                return false;
            }
            if (feed) {
                ++m_at;
                return true;
            }
        }
    }
    bool damaged() const { return m_damaged; }

private:
    platform::TextFile m_file;
    const char* m_data = nullptr;
    std::size_t m_size = 0, m_at = 0;
    bool m_damaged = false;
};

}  // namespace

SearchFileResult WriteSearchFile(const std::string& path, SearchHeader header, const ByteSource& index) {
    SearchFileResult result;
    if (header.etag.size() > kEtagLimit || !IsPrintable(header.etag)) header.etag.clear();
    const std::string partial = path + ".partial";
    platform::DeleteFileAt(partial);  // a copy an earlier run left cut short
    platform::FileWriter writer;
    if (!writer.Create(partial)) {
        result.problem = "could not write " + partial + ": " + SystemErrorText(LastSystemError());
        return result;
    }
    bool written = true;
    std::string pending;
    const auto write = [&](const std::string& text) {
        pending += text;
        if (pending.size() >= (1 << 16)) {
            written = written && writer.Write(pending.data(), pending.size());
            pending.clear();
        }
    };
    write(std::string(kMagic) + '\n' + header.url + '\n' + header.etag + '\n' +
          std::to_string(header.fetchedAt) + '\n');
    const ReadResult read = ReadIndex(index, [&](const Entry& entry) { write(EntryLine(entry)); });
    if (!read.ok) {
        result.problem = read.problem;
        return result;  // the writer discards the partial file
    }
    // The mirrors come at the end of the index, and so in the last line, which also shows that
    // the file is whole.
    std::string mirrors;
    for (const std::string& mirror : read.mirrors) mirrors += (mirrors.empty() ? "" : " ") + mirror;
    write(std::string(kEndMark) + mirrors + '\n');
    written = written && writer.Write(pending.data(), pending.size());
    if (!written || !writer.Finish() || !platform::MoveFileOver(partial, path)) {
        result.problem = "could not write " + path + ": " + SystemErrorText(LastSystemError());
        platform::DeleteFileAt(partial);
        return result;
    }
    result.ok = true;
    result.mapCount = read.entryCount;
    return result;
}

std::optional<SearchHeader> ReadSearchFile(const std::string& path, const EntryHandler& onEntry) {
    LineReader lines;
    SearchHeader header;
    std::string magic, fetchedAt;
    if (!lines.Open(path) || !lines.Next(magic) || magic != kMagic || !lines.Next(header.url) ||
        !lines.Next(header.etag) || !lines.Next(fetchedAt)) {
        return std::nullopt;
    }
    const auto seconds = Number(fetchedAt, std::uint64_t{1} << 62);
    if (!seconds || !IsPrintable(header.url) || !IsPrintable(header.etag) ||
        header.etag.size() > kEtagLimit) {
        return std::nullopt;
    }
    header.fetchedAt = static_cast<std::int64_t>(*seconds);
    if (!onEntry) return header;
    const std::size_t endMark = sizeof kEndMark - 1;
    Entry entry;
    for (std::string line; lines.Next(line);) {
        if (line.compare(0, endMark, kEndMark) == 0) {
            if (line.size() > endMark) {
                for (const std::string& mirror : Fields(line.substr(endMark), ' ')) {
                    if (!IsBaseUrl(mirror)) return std::nullopt;
                    header.mirrors.push_back(mirror);
                }
            }
            if (lines.Next(line) || lines.damaged()) return std::nullopt;  // nothing may follow
            return header;
        }
        if (!ReadEntry(line, entry)) return std::nullopt;
        onEntry(entry);
    }
    return std::nullopt;  // cut short: no end line
}

}  // namespace map_index
