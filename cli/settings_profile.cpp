// The name check every platform shares.
#include "cli/settings_profile.h"

bool SettingsProfile::IsValidName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}
