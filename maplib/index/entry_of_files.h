// A map's entry in an index, made from its two files' bytes, and the check that an index lists
// each code once.
#pragma once
#include <map>
#include <string>

#include "maplib/index/map_index.h"
#include "maplib/index/publisher.h"
#include "maplib/platform/file_stamp.h"

namespace map_index {

// A map that cannot be listed in an index; the message names the map.
struct EntryRefusal {
    std::string message;
};

struct FilesEntry {
    Entry entry;
    platform::FileStamp ini, bin;  // the files' stamps as they were read
};

// The entry: name and title checked, then the fingerprint, its code and each file's size and
// SHA-256 from one read of the bytes. Raises EntryRefusal for a name or title an index cannot
// hold, FileReadError when a file cannot be read whole.
FilesEntry EntryOfFiles(const PublishedMap& map);

// The codes an index lists so far.
class ListedCodes {
public:
    // Takes the entry's code; EntryRefusal when an entry listed already has it.
    void Claim(const Entry& entry);

private:
    struct Holder {
        std::string name, fingerprint;
    };
    std::map<std::string, Holder> m_byCode;
};

}  // namespace map_index
