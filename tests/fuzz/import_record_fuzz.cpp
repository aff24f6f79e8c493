// libFuzzer target for the import's record: every input is parsed as a record. What the parser
// accepts names only files in the map folder itself, staged and aside names of the import's own
// kind, and reads back the same after it is written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "maplib/import/import_record.h"

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

bool InFolder(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool OfKind(const std::string& name, const std::string& target, const std::string& suffix) {
    return name.size() > target.size() + suffix.size() && name.compare(0, target.size(), target) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto record = ImportRecord::Parse(text);
    if (!record) return 0;
    for (const auto& pair : record->pairs) {
        for (const ImportRecord::File& file : pair) {
            Require(InFolder(file.target) && InFolder(file.staged));
            Require(OfKind(file.staged, file.target, import_files::kStagedSuffix));
            Require(file.aside.empty() ||
                    (InFolder(file.aside) && OfKind(file.aside, file.target, import_files::kAsideSuffix)));
        }
    }
    const auto again = ImportRecord::Parse(record->Serialize());
    Require(again && again->Serialize() == record->Serialize());
    return 0;
}
