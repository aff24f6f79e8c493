// The served index: index.json from the index's writer, its ETag from its bytes.
#include "maplib/serve/served_index.h"

#include "maplib/codes/map_code.h"
#include "maplib/index/index_writer.h"
#include "maplib/platform/sha256.h"

namespace serve {

// Gathers every map's entry for the index text and files each map's .ini and .bin under their
// SHA-256. The ETag is the hash of the finished text, so it changes whenever the text does.
ServedIndex ServedIndexOf(const std::vector<const ServedMap*>& maps) {
    ServedIndex index;
    std::vector<map_index::Entry> entries;
    entries.reserve(maps.size());
    for (const ServedMap* map : maps) {
        entries.push_back(map->made.entry);
        // emplace keeps the first file under a hash; a later duplicate changes neither path nor
        // stamp.
        index.files.emplace(map->made.entry.ini.sha256, ServedFile{map->iniPath, map->made.ini});
        index.files.emplace(map->made.entry.bin.sha256, ServedFile{map->binPath, map->made.bin});
    }
    index.text = map_index::IndexText(entries, {});
    platform::Sha256 hash;
    hash.Add(index.text.data(), index.text.size());
    index.etag = '"' + codes::HexOf(hash.Finish()) + '"';
    return index;
}

}  // namespace serve
