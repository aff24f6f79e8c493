// Hashing the slot's files as a map.
#include "maplib/codes/slot_code.h"

#include "maplib/names/map_names.h"
#include "maplib/names/slot_names.h"
#include "maplib/platform/platform.h"

namespace codes {

// Looks up the slot's two files in the given folder and hashes them as a map's pair; with just one
// missing it goes on, and the hashing raises the FileReadError for it.
std::optional<MapFingerprint> SlotFingerprint(const std::string& exeDir) {
    const std::string base = slot_names::kSlotName;
    const std::string ini = map_names::ResolveName(exeDir, base + map_names::kIniExtension);
    const std::string bin = map_names::ResolveName(exeDir, base + map_names::kBinExtension);
    if (!platform::FileExists(ini) && !platform::FileExists(bin)) return std::nullopt;
    return FingerprintOfFiles(ini, bin);
}

}  // namespace codes
