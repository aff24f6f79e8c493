// The codes of a map folder's maps, kept in a hidden file of the folder so that a second listing
// reads no .bin file. An entry is used only while both files keep the stamps they had when they
// were hashed, and only when their write times are more than 2 s before the cache's own writing
// (a change within a file system's time resolution of the hashing would not show in the write
// time). A cache that is damaged, of another build or not readable counts as empty.
#pragma once
#include <cstddef>
#include <unordered_map>
#include <optional>
#include <string>

#include "maplib/codes/code_cache_format.h"

namespace codes {

class CodeCache {
public:
    static constexpr std::size_t kMaxFileSize = 64 << 20;  // a larger file is no cache of ours
    static constexpr std::int64_t kSettleSeconds = 2;

    // The cache file's name in the map folder, one per build: ".pellorin-codes-posix",
    // ".pellorin-codes-windows".
    static std::string FileName();

    explicit CodeCache(std::string mapDir);
    CodeCache(const CodeCache&) = delete;
    CodeCache& operator=(const CodeCache&) = delete;

    // Checks the stamps of every kept map's files at once, on a few threads, before most of them
    // are asked for (a whole listing): the stamps are what such a run waits for.
    void CheckAll();

    // The fingerprint of the map whose files are fileBase.ini and fileBase.bin in the folder:
    // kept, or hashed now. FileReadError when it must be hashed and cannot be.
    platform::Sha256Digest Fingerprint(const std::string& fileBase);

    // Drops the entries of maps not asked for since the cache was read: after a whole listing,
    // they name maps no longer there.
    void ForgetUnasked();

    // Writes the cache when it changed, as a new file put in the old one's place. Best effort
    // (the folder may be read-only, or full): false when it failed, and the files stay as they were.
    bool Save();

    // How many fingerprints were hashed rather than taken from the cache since it was read.
    std::size_t HashedCount() const { return m_hashed; }

private:
    struct Entry {
        CachedCode code;
        bool asked = false;
        bool usable = false;  // its files were found as they were hashed and settled, or just hashed
    };
    bool Usable(const CachedCode& code, const platform::FileStamp& ini, const platform::FileStamp& bin) const;

    std::string m_mapDir;
    std::unordered_map<std::string, Entry> m_entries;  // by base name
    std::optional<std::int64_t> m_writtenAt;           // the cache file's write time; nothing without one
    bool m_changed = false;
    std::size_t m_hashed = 0;
};

}  // namespace codes
