// What serve answers from: the text of index.json with its ETag, and the files it lists, found by
// their SHA-256 only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "maplib/index/entry_of_files.h"
#include "maplib/platform/file_stamp.h"

namespace serve {

// A listed file: where it is, and its stamp when it was read for the index. Sent only while the
// file still has that stamp.
struct ServedFile {
    std::string path;
    platform::FileStamp stamp;
};

// One listed map: its entry, made from its files' bytes, and their paths.
struct ServedMap {
    map_index::FilesEntry made;
    std::string iniPath, binPath;
};

struct ServedIndex {
    std::string text;                         // index.json
    std::string etag;                         // quoted, as the ETag header gives it
    std::map<std::string, ServedFile> files;  // by SHA-256, lower-case hexadecimal
};

// The index of the maps, their codes each listed once. Two files of the same bytes are one file.
ServedIndex ServedIndexOf(const std::vector<const ServedMap*>& maps);

}  // namespace serve
