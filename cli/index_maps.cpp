// A map folder's maps for publish and serve.
#include "cli/index_maps.h"

#include "cli/map_list.h"
#include "cli/text_codec.h"
#include "maplib/names/map_names.h"

// Walks the folder through ForEachMap and appends one record per map to the caller's vector,
// leaving what it already holds; after a read error the maps found before it stay there and the
// error text is returned.
std::string IndexMapsOf(const std::string& mapDir, std::vector<map_index::PublishedMap>& maps,
                        bool showProgress) {
    return ForEachMap(
        mapDir,
        [&](const ListedMap& map) {
            maps.push_back({map_names::ResolveName(mapDir, map.fileBase + ".ini"),
                            map_names::ResolveName(mapDir, map.fileBase + ".bin"),
                            Utf8OfUserText(map.UserFileBase()),
                            Utf8OfUserText(map.UserTitle().value_or(""))});
        },
        showProgress);
}
