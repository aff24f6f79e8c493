// The import's record as text: a header line, the phase, then a line for each file of each pair:
// its target, staged and aside names, size and write time, separated by tabs. Names of maps never
// hold a tab or a line feed (the import refuses control characters), nor do the names it makes.
#include "maplib/import/import_record.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#include "maplib/names/text_codes.h"

namespace import_files {

const char kStagedSuffix[] = ".pellorin-import";
const char kAsideSuffix[] = ".pellorin-kept";

}  // namespace import_files

namespace {

const char kHeader[] = "Pellorin import record 1";
const char kStaging[] = "staging";
const char kPlacing[] = "placing";
const char* const kExtensions[] = {".ini", ".bin"};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Decimal digits, as Serialize writes them (a write time may be negative), within the type.
template <typename Number>
bool ParseNumber(const std::string& text, Number& number) {
    const bool negative = std::is_signed_v<Number> && !text.empty() && text[0] == '-';
    const std::string digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 19) return false;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<Number>::max());
    if (value > limit + (negative ? 1 : 0) || (negative && value == 0)) return false;
    number = negative ? static_cast<Number>(-static_cast<std::int64_t>(value - 1) - 1)
                      : static_cast<Number>(value);
    return true;
}

// A name in the folder itself: no folder part, no control character, not "." or "..".
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

bool IsNameOfKind(const std::string& name, const std::string& target, const char* suffix) {
    const std::string tail(suffix);
    return IsPlainName(name) && name.size() > target.size() + tail.size() &&
           name.compare(0, target.size(), target) == 0 &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

std::optional<ImportRecord::File> ParseFile(const std::string& line, const char* extension) {
    const std::vector<std::string> fields = Split(line, '\t');
    if (fields.size() != 5) return std::nullopt;
    ImportRecord::File file{fields[0], fields[1], fields[2]};
    if (!IsPlainName(file.target) || !text_codes::EndsWithIgnoringAsciiCase(file.target, extension) ||
        !IsNameOfKind(file.staged, file.target, import_files::kStagedSuffix) ||
        (!file.aside.empty() && !IsNameOfKind(file.aside, file.target, import_files::kAsideSuffix)) ||
        !ParseNumber(fields[3], file.size) || !ParseNumber(fields[4], file.writeTime)) {
        return std::nullopt;
    }
    return file;
}

}  // namespace

std::string ImportRecord::Serialize() const {
    std::string text = std::string(kHeader) + "\n" + (phase == Phase::Staging ? kStaging : kPlacing) + "\n";
    for (const auto& pair : pairs) {
        for (const File& file : pair) {
            text += file.target + "\t" + file.staged + "\t" + file.aside + "\t" + std::to_string(file.size) +
                    "\t" + std::to_string(file.writeTime) + "\n";
        }
    }
    return text;
}

std::optional<ImportRecord> ImportRecord::Parse(const std::string& text) {
    std::vector<std::string> lines = Split(text, '\n');
    if (lines.size() < 3 || lines[0] != kHeader || !lines.back().empty() || lines.size() % 2 != 1)
        return std::nullopt;
    ImportRecord record;
    if (lines[1] != kStaging && lines[1] != kPlacing) return std::nullopt;
    record.phase = lines[1] == kStaging ? Phase::Staging : Phase::Placing;
    for (std::size_t i = 2; i + 1 < lines.size(); i += 2) {
        std::array<File, 2> pair;
        for (std::size_t j = 0; j < 2; ++j) {
            auto file = ParseFile(lines[i + j], kExtensions[j]);
            if (!file) return std::nullopt;
            pair[j] = std::move(*file);
        }
        record.pairs.push_back(std::move(pair));
    }
    return record;
}
