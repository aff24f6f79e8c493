// Listing a served folder again: files read only when their stamps changed.
#include "maplib/serve/folder_index.h"

#include <stdexcept>

namespace serve {

namespace {

// Whether the map's files are where and as they were when it was last read.
bool Unchanged(const ServedMap& last, const map_index::PublishedMap& map) {
    return last.iniPath == map.iniPath && last.binPath == map.binPath && last.made.entry.title == map.title &&
           platform::StampOf(map.iniPath) == last.made.ini && platform::StampOf(map.binPath) == last.made.bin;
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
    std::vector<const ServedMap*> listed;  // in the maps' order
    std::set<std::string> refusals;
    map_index::ListedCodes codes;
    bool same = m_index != nullptr;  // the same maps, none read again, in the same order
    std::vector<std::string> order;
    order.reserve(maps.size());
    for (const map_index::PublishedMap& map : maps) {
        try {
            const auto last = m_known.find(map.name);
            if (last != m_known.end() && Unchanged(last->second, map)) {
                auto kept = m_known.extract(last);
                codes.Claim(kept.mapped().made.entry);
                listed.push_back(&now.insert(std::move(kept)).position->second);
            } else {
                same = false;
                ServedMap read = Read(map);
                codes.Claim(read.made.entry);
                listed.push_back(&now.emplace(map.name, std::move(read)).first->second);
            }
            same = same && order.size() < m_order.size() && m_order[order.size()] == map.name;
            order.push_back(map.name);
        } catch (const map_index::EntryRefusal& refusal) {
            refusals.insert(refusal.message);
        } catch (const std::runtime_error& error) {  // a file that cannot be read, or hashing that fails
            refusals.insert(map.name + ": " + error.what());
        }
    }
    // An unchanged folder keeps its index: its text and ETag are not made again.
    if (!same || order.size() != m_order.size())
        m_index = std::make_shared<const ServedIndex>(ServedIndexOf(listed));
    Made made;
    made.index = m_index;
    for (const std::string& refusal : refusals) {
        if (m_refusals.count(refusal) == 0) made.newRefusals.push_back(refusal);
    }
    m_known = std::move(now);
    m_order = std::move(order);
    m_refusals = std::move(refusals);
    return made;
}

}  // namespace serve
