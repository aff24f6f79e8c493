// The import's record as text: a header line, the phase, then a line for each file of each pair:
// its target, staged and aside names, size and write time, separated by tabs. Names of maps never
// hold a tab or a line feed (the import refuses control characters), nor do the names it makes.
#include "maplib/import/import_record.h"

#include <charconv>

#include "maplib/names/text_codes.h"
#include "maplib/platform/batch_files.h"
#include "maplib/platform/file.h"
#include "maplib/platform/platform.h"

namespace import_files {

const char kRecord[] = ".pellorin-import-record";

}  // namespace import_files

namespace {

const char kHeader[] = "Pellorin import record 1";
const char kStaging[] = "staging";
const char kPlacing[] = "placing";
const char kStagedSuffix[] = ".pellorin-import";
const char kAsideSuffix[] = ".pellorin-kept";
const char kTemporarySuffix[] = ".new";
const char* const kExtensions[] = {".ini", ".bin"};
const std::size_t kRecordLimit = 64 << 20;  // room for hundreds of thousands of pairs

std::string RecordPath(const std::string& mapDir) {
    return platform::JoinPath(mapDir, import_files::kRecord);
}
std::string TemporaryPath(const std::string& mapDir) { return RecordPath(mapDir) + kTemporarySuffix; }

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

template <typename Number>
bool ParseNumber(const std::string& text, Number& number) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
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
        !IsNameOfKind(file.staged, file.target, kStagedSuffix) ||
        (!file.aside.empty() && !IsNameOfKind(file.aside, file.target, kAsideSuffix)) ||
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

namespace import_files {

std::string StagedName(const std::string& target) {
    return target + "." + platform::RandomName() + kStagedSuffix;
}

std::string AsideName(const std::string& target) {
    return target + "." + platform::RandomName() + kAsideSuffix;
}

std::optional<SystemError> WriteRecord(const std::string& mapDir, const ImportRecord& record) {
    return platform::ReplaceFileDurably(RecordPath(mapDir), record.Serialize(), TemporaryPath(mapDir));
}

std::optional<SystemError> DeleteRecord(const std::string& mapDir) {
    for (const std::string& path : {RecordPath(mapDir), TemporaryPath(mapDir)}) {
        if (platform::NameTaken(path) && !platform::DeleteFileAt(path)) return SystemError::Last(path);
    }
    if (!platform::FlushFolder(mapDir)) return SystemError::Last(mapDir);
    return std::nullopt;
}

bool HasRecord(const std::string& mapDir) {
    return platform::NameTaken(RecordPath(mapDir)) || platform::NameTaken(TemporaryPath(mapDir));
}

std::optional<ImportRecord> ReadRecord(const std::string& mapDir, std::optional<SystemError>& error) {
    error.reset();
    const std::string path = RecordPath(mapDir);
    if (!platform::NameTaken(path)) return std::nullopt;
    SystemError readError;
    const auto text = platform::ReadSmallFile(path, kRecordLimit, &readError);
    if (!text) {
        error = readError;
        return std::nullopt;
    }
    auto record = ImportRecord::Parse(*text);
    if (!record) error = SystemError::Of(platform::kInvalidDataError, path);
    return record;
}

}  // namespace import_files
