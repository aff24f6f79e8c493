// Putting right what an import cut short left in the map folder, from its record alone.
#pragma once
#include <optional>
#include <string>

#include "maplib/platform/system_error.h"

// Each recorded pair ends whole: the new one when both its files are in place (and the earlier
// files are deleted), else the earlier one (or none) with the new files removed; then the record
// goes. A record that is not one of ours is kept aside under another name and never acted on, so
// that imports go on.
// The caller holds the map folder's lock. Nothing on success (also when there was nothing to do).
std::optional<SystemError> RepairImport(const std::string& mapDir);
