// Changing the slot's two files as one, through a journal: installing a pair, Kill (deleting it), and
// finishing or undoing a change that was interrupted. The caller holds the game folder's lock.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "maplib/platform/system_error.h"
#include "maplib/settings/settings_store.h"
#include "maplib/slot/installed_map.h"

// Copies the two sources (.ini, .bin) into the slot: both land, or the slot stays as it was. On
// success Current Map is the map's entry and Current Map File its identity (fileBase, entry and
// the copies' sizes and write times). A read-only slot file whose size and write time are those
// of current (the map the slot should hold) counts as ours and is replaced; any other read-only
// file refuses. Returns the system error of a failure.
std::optional<SystemError> ReplaceSlot(const std::string& exeDir, const std::array<std::string, 2>& sources,
                                       const std::string& fileBase, const MapEntry& entry,
                                       const std::optional<InstalledMap>& current, SettingsStore& store);

// Deletes the slot files there are (both, or the one half a slot holds) or none, read-only ones as
// ReplaceSlot replaces them; on success Current Map and Current Map File are empty.
std::optional<SystemError> KillSlot(const std::string& exeDir, const std::optional<InstalledMap>& current,
                                    SettingsStore& store);

// When the slot holds neither file while its folder is there (a Kill has nothing to remove): the
// system's error for the missing .INI. Nothing otherwise.
std::optional<SystemError> EmptySlotError(const std::string& exeDir);

// Whether an interrupted change left anything behind; a few file look-ups.
bool HasSlotLeftovers(const std::string& exeDir);

// Brings the slot back to the earlier pair, or on to the new one when all of it is in place and
// whole; removes the leftovers; makes the settings name what the slot holds. Nothing on success
// (also when there was nothing to do), else the system error that stopped it. A journal that
// fails its checks is put aside unread, and the error has kInvalidDataError and says where it went.
std::optional<SystemError> RepairSlot(const std::string& exeDir, SettingsStore& store);
