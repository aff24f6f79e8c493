// Telling which map's two files hold the bytes of the slot's two files, reading every file at
// most once: each slot file is hashed (SHA-256) as it is compared with the first map that needs
// it, and every later map of the slot's sizes is hashed and its digests compared.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "maplib/map_title.h"
#include "maplib/platform/sha256.h"

class SlotContents {
public:
    // The slot's two files and their sizes.
    SlotContents(const std::string& ini, const std::string& bin, std::uint64_t iniSize,
                 std::uint64_t binSize);

    // Whether the map's two files hold the slot's bytes, and then its .ini file's title, read on
    // the way. A map whose files have other sizes is not read, nor its .bin when its .ini differs;
    // a file that cannot be read holds no known bytes. Raises platform::HashingError when the
    // system cannot hash.
    bool HeldBy(const std::string& ini, const std::string& bin, std::optional<std::string>& title);

private:
    struct SlotFile {
        std::string path;
        std::uint64_t size;
        bool read = false;                             // hashed, or tried to
        std::optional<platform::Sha256Digest> digest;  // nothing when it could not be read
    };

    // Whether the map's file holds the slot file's bytes; its bytes go to the title reader.
    static bool Holds(SlotFile& slot, const std::string& map, TitleReader* title);

    SlotFile m_ini, m_bin;
};
