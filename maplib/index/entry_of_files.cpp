// Entries of an index from the maps' files: all three hashes from one read of each file.
#include "maplib/index/entry_of_files.h"

#include "maplib/codes/fingerprint.h"
#include "maplib/codes/map_code.h"
#include "maplib/index/index_reader.h"

namespace map_index {

// Builds an index entry from a map's two files and keeps codes unique within an index. The name
// and title are checked before any file is read, and the map's code is derived from the same
// digest as its fingerprint.
FilesEntry EntryOfFiles(const PublishedMap& map) {
    if (!IsMapName(map.name)) throw EntryRefusal{map.name + ": the name cannot be listed in an index"};
    if (!IsTitle(map.title))
        throw EntryRefusal{map.name + ": its title has control characters or is not UTF-8"};
    platform::Sha256 fingerprint, ini, bin;
    FilesEntry made;
    // Feeds all three hashes and fills both stamps, so the sizes below belong to the bytes that
    // were hashed.
    codes::AddFingerprintInput(fingerprint, map.iniPath, map.binPath, made.ini, made.bin, ini, bin);
    const platform::Sha256Digest digest = fingerprint.Finish();
    made.entry.code = codes::CodeOf(digest);
    made.entry.fingerprint = codes::HexOf(digest);
    made.entry.name = map.name;
    made.entry.title = map.title;
    made.entry.ini = {made.ini.size, codes::HexOf(ini.Finish())};
    made.entry.bin = {made.bin.size, codes::HexOf(bin.Finish())};
    return made;
}

// The first holder of a code keeps it. Equal fingerprints mean the same map listed twice;
// different ones mean two maps whose codes collide.
void ListedCodes::Claim(const Entry& entry) {
    const auto same = m_byCode.find(entry.code);
    if (same != m_byCode.end()) {
        throw EntryRefusal{entry.name + ": " +
                           (same->second.fingerprint == entry.fingerprint
                                ? "the same bytes as " + same->second.name
                                : "its code is the code of " + same->second.name)};
    }
    m_byCode[entry.code] = {entry.name, entry.fingerprint};
}

}  // namespace map_index
