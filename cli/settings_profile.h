// Whose settings a run reads and writes: those of PELLORIN.EXE (the dialog) unless the player
// names another program. On Windows the registry key HKCU\Software\Taldrin\NAME; elsewhere the
// settings file Taldrin/NAME.ini in the user's configuration folder.
#pragma once
#include <memory>
#include <string>

class SettingsProfile {
public:
    static constexpr const char* kDefaultName = "PELLORIN";
    static constexpr const char* kRegistryKey = "Taldrin";

    // Valid names are non-empty and hold no path separator.
    static bool IsValidName(const std::string& name);

    explicit SettingsProfile(const std::string& programName);
    ~SettingsProfile();
    SettingsProfile(const SettingsProfile&) = delete;
    SettingsProfile& operator=(const SettingsProfile&) = delete;

private:
    struct Platform;
    std::unique_ptr<Platform> m_platform;
};
