// Hashing the slot's files as a map.
#include "maplib/codes/slot_code.h"

#include "maplib/slot/map_installer.h"
#include "maplib/platform/platform.h"

namespace codes {

std::optional<MapFingerprint> SlotFingerprint(const std::string& exeDir) {
    const std::string base = MapInstaller::kSlotName;
    const std::string ini = platform::ResolveName(exeDir, base + ".ini");
    const std::string bin = platform::ResolveName(exeDir, base + ".bin");
    if (!platform::FileExists(ini) && !platform::FileExists(bin)) return std::nullopt;
    return FingerprintOfFiles(ini, bin);
}

}  // namespace codes
