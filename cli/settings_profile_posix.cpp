// Outside Windows the settings file is named after the program.
#include "cli/settings_profile.h"

#include "maplib/settings/settings_backend.h"

struct SettingsProfile::Platform {};

SettingsProfile::SettingsProfile(const std::string& programName) {
    settings_backend::UseApplicationName(programName);
}

SettingsProfile::~SettingsProfile() = default;
