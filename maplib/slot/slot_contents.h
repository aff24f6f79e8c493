// Telling which map's two files hold the bytes of the slot's two files, reading each map's files
// at most once: each slot file is compared side by side with the first map that needs it, as cmp
// does, and every later map of the slot's sizes is hashed (SHA-256) and its digests compared with
// the slot's. The slot's .ini is hashed as it is compared, so a map with another .ini (nearly every
// map) never makes the slot's files be read again; its .bin, by far the larger, is hashed only when
// a later map has the slot's .ini bytes, so the usual case, the recorded map in the slot, costs one
// comparison of each file. The slot's fingerprint is taken from the same reads.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "maplib/map_title.h"
#include "maplib/platform/file.h"
#include "maplib/platform/sha256.h"

class SlotContents {
public:
    // The slot's two files and their sizes. Raises platform::HashingError when the system cannot
    // hash.
    SlotContents(const std::string& ini, const std::string& bin, std::uint64_t iniSize,
                 std::uint64_t binSize);

    // Whether the map's two files hold the slot's bytes, and then its .ini file's title, read on
    // the way. A map whose files have other sizes is not read, nor its .bin when its .ini differs;
    // a file that cannot be read holds no known bytes. Raises platform::HashingError when the
    // system cannot hash.
    bool HeldBy(const std::string& ini, const std::string& bin, std::optional<std::string>& title);

    // The fingerprint of the slot's two files, from the bytes the comparisons read; a slot file
    // that none has read is read now. Nothing when a slot file could not be read whole at its size
    // (the caller learns why by reading it itself). Asked once, after the last HeldBy.
    std::optional<platform::Sha256Digest> Fingerprint();

private:
    struct SlotFile {
        std::string path;
        std::uint64_t size;
        bool compared = false;                                        // with the first map that needed it
        bool hashed = false;                                          // or tried to be
        std::optional<platform::Sha256Digest> digest = std::nullopt;  // nothing when it could not be read
        bool inFingerprint = false;                                   // read whole into it
    };

    // Whether the map's file holds the slot file's bytes; its bytes go to the title reader.
    bool Holds(SlotFile& slot, const std::string& map, TitleReader* title);
    // The first read of a slot file, beside the map's file when that is open.
    bool CompareFirst(SlotFile& slot, platform::File& map, TitleReader* title);

    SlotFile m_ini, m_bin;
    platform::Sha256 m_fingerprint;
};
