// On Windows the settings are the registry values of an application object named after the
// program, as PELLORIN.EXE's own object names its key; the object lives as long as the run.
#include "cli/settings_profile.h"

#include "afx/app.h"

struct SettingsProfile::Platform {
    // The profile calls need only the application's name and the registry key.
    explicit Platform(const std::string& programName) : app(programName.c_str()) {
        app.SetRegistryKey(kRegistryKey);
    }
    CWinApp app;
};

SettingsProfile::SettingsProfile(const std::string& programName)
    : m_platform(std::make_unique<Platform>(programName)) {}

SettingsProfile::~SettingsProfile() = default;
