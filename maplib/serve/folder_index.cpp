// Listing a served folder again: files read only when their stamps changed.
#include "maplib/serve/folder_index.h"

#include <stdexcept>

namespace serve {

namespace {

// The map as last read, when its files are where and as they were then.
const ServedMap* Unchanged(const std::map<std::string, ServedMap>& known,
                           const map_index::PublishedMap& map) {
    const auto found = known.find(map.name);
    if (found == known.end()) return nullptr;
    const ServedMap& last = found->second;
    if (last.iniPath != map.iniPath || last.binPath != map.binPath || last.made.entry.title != map.title)
        return nullptr;
    if (platform::StampOf(map.iniPath) != last.made.ini || platform::StampOf(map.binPath) != last.made.bin)
        return nullptr;
    return &last;
}

ServedMap Read(const map_index::PublishedMap& map) {
    ServedMap read{map_index::EntryOfFiles(map), map.iniPath, map.binPath};
    // A file written to while it was read may have given bytes of neither version.
    if (platform::StampOf(map.iniPath) != read.made.ini || platform::StampOf(map.binPath) != read.made.bin)
        throw map_index::EntryRefusal{map.name + ": its files changed while they were read"};
    return read;
}

}  // namespace

FolderIndex::Made FolderIndex::Refresh(const std::vector<map_index::PublishedMap>& maps) {
    std::map<std::string, ServedMap> now;
    std::vector<ServedMap> listed;
    std::set<std::string> refusals;
    map_index::ListedCodes codes;
    for (const map_index::PublishedMap& map : maps) {
        try {
            const ServedMap* last = Unchanged(m_known, map);
            ServedMap served = last ? *last : Read(map);
            codes.Claim(served.made.entry);
            listed.push_back(served);
            now.emplace(map.name, std::move(served));
        } catch (const map_index::EntryRefusal& refusal) {
            refusals.insert(refusal.message);
        } catch (const std::runtime_error& error) {  // a file that cannot be read, or hashing that fails
            refusals.insert(map.name + ": " + error.what());
        }
    }
    Made made;
    made.index = std::make_shared<const ServedIndex>(ServedIndexOf(listed));
    for (const std::string& refusal : refusals) {
        if (m_refusals.count(refusal) == 0) made.newRefusals.push_back(refusal);
    }
    m_known = std::move(now);
    m_refusals = std::move(refusals);
    return made;
}

}  // namespace serve
