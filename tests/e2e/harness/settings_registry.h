// The program's stored settings: HKCU\Software\Taldrin\PELLORIN\TaldrinMap.
#pragma once
#include <optional>
#include <string>

namespace e2e {

// Removes everything the program ever stored, as before its first start.
bool ClearSettings();
bool WriteSetting(const char* name, const std::string& value);
// The stored value, or nothing when the value (or the key) is missing.
std::optional<std::string> ReadSetting(const char* name);

// Stores the folders, and the current map when given.
bool StoreSettings(const std::string& mapDir, const std::string& exeDir,
                   const std::optional<std::string>& currentMap = std::nullopt);

}  // namespace e2e
