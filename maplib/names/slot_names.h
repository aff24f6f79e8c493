// The game's scenario slot: the base name of its two files (SCM01EA.ini and SCM01EA.bin), as
// messages spell it, and the lock file the program keeps beside them.
#pragma once

namespace slot_names {

inline constexpr char kSlotName[] = "SCM01EA";
inline constexpr char kSlotNameInMessage[] = "scm01ea";
inline constexpr char kLockFileName[] = ".pellorin.lock";

}  // namespace slot_names
