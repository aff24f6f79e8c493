// The identity of the installed map as one line: four numbers, the file base's length, the file
// base, then the entry text to the end.
#include "maplib/slot/installed_map.h"

#include <sstream>

namespace {

const char kVersion[] = "1";

}  // namespace

std::string InstalledMap::Serialize() const {
    std::ostringstream out;
    out << kVersion << ' ' << iniSize << ' ' << binSize << ' ' << iniWriteTime << ' ' << binWriteTime << ' '
        << fileBase.size() << ' ' << fileBase << entry;
    return out.str();
}

std::optional<InstalledMap> InstalledMap::Parse(const std::string& text) {
    std::istringstream in(text);
    std::string version;
    InstalledMap map;
    std::size_t baseLength = 0;
    if (!(in >> version >> map.iniSize >> map.binSize >> map.iniWriteTime >> map.binWriteTime >>
          baseLength) ||
        version != kVersion || in.get() != ' ') {
        return std::nullopt;
    }
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    if (start > text.size() || baseLength > text.size() - start) return std::nullopt;
    map.fileBase = text.substr(start, baseLength);
    map.entry = text.substr(start + baseLength);
    return map;
}
