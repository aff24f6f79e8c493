// The maps' codes for the commands, through the map folder's code cache.
#pragma once
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "maplib/codes/code_cache.h"

class MapCodes {
public:
    // everyMap: most maps of the folder will be asked for. The kept codes are then read and their
    // files' stamps checked on other threads, while the caller lists the folder.
    MapCodes(const std::string& mapDir, bool everyMap);

    // Whether the kept codes are ready, without waiting for them.
    bool Ready();
    // The fingerprint of the map whose files have this base name; nothing, with the reason said
    // on stderr, when its files cannot be read.
    std::optional<platform::Sha256Digest> Of(const std::string& fileBase);
    // Whether a map had no fingerprint.
    bool AnyUnreadable() const { return m_unreadable; }

    // Keeps the codes for the next run (best effort). After a whole listing, only those of the
    // maps listed.
    void Keep(bool wholeFolderListed);

private:
    codes::CodeCache& Cache();  // waits until it is ready

    std::future<std::unique_ptr<codes::CodeCache>> m_preparing;  // its end is waited for
    std::unique_ptr<codes::CodeCache> m_cache;
    bool m_unreadable = false;
};
