// The maps' codes for the commands, through the map folder's code cache.
#pragma once
#include <optional>
#include <string>

#include "maplib/codes/code_cache.h"

class MapCodes {
public:
    explicit MapCodes(const std::string& mapDir) : m_cache(mapDir) {}

    // The fingerprint of the map whose files have this base name; nothing, with the reason said
    // on stderr, when its files cannot be read.
    std::optional<platform::Sha256Digest> Of(const std::string& fileBase);
    // Whether a map had no fingerprint.
    bool AnyUnreadable() const { return m_unreadable; }

    // Keeps the codes for the next run (best effort). After a whole listing, only those of the
    // maps listed.
    void Keep(bool wholeFolderListed);

private:
    codes::CodeCache m_cache;
    bool m_unreadable = false;
};
