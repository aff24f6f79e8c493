// The fingerprint of what the game's slot holds: its two files taken as a map.
#pragma once
#include <optional>
#include <string>

#include "maplib/codes/fingerprint.h"

namespace codes {

// Nothing when the slot holds neither file; FileReadError when one of them cannot be read (or
// only one is there: the missing one is named).
std::optional<MapFingerprint> SlotFingerprint(const std::string& exeDir);

}  // namespace codes
