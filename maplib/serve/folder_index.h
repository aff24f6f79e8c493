// The index of a served folder, made again from the folder's maps as they are now: a map whose
// files keep the stamps of their last read is not read again, so that listing an unchanged folder
// costs a look at each file's stamp, and keeps the index it had.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "maplib/index/publisher.h"
#include "maplib/serve/served_index.h"

namespace serve {

class FolderIndex {
public:
    struct Made {
        std::shared_ptr<const ServedIndex> index;
        std::vector<std::string> newRefusals;  // maps left out that were not left out the last time
    };

    // The index of the maps (as publish takes them); a map that cannot be listed is left out.
    Made Refresh(const std::vector<map_index::PublishedMap>& maps);

private:
    std::map<std::string, ServedMap> m_known;    // by base name, as last read
    std::set<std::string> m_refusals;            // as said the last time
    std::vector<std::string> m_order;            // the base names listed, in order
    std::shared_ptr<const ServedIndex> m_index;  // made of them
};

}  // namespace serve
