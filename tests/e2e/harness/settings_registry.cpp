// The program's stored settings in the current user's registry.
#include "tests/e2e/harness/settings_registry.h"

#include <windows.h>

#include <vector>

namespace e2e {
namespace {

// Prepares and reads back the program's settings as string values under HKEY_CURRENT_USER.
// StoreSettings wipes the whole kAppKey tree before it writes, while WriteSetting and ReadSetting
// work on kSectionKey beneath it. Every call opens and closes its own key, so nothing is held
// between calls.
constexpr char kAppKey[] = "Software\\Taldrin\\PELLORIN";
constexpr char kSectionKey[] = "Software\\Taldrin\\PELLORIN\\TaldrinMap";

}  // namespace

bool ClearSettings() {
    const LSTATUS status = RegDeleteTreeA(HKEY_CURRENT_USER, kAppKey);
    // A missing key counts as success: there was nothing to clear.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
    RegDeleteKeyA(HKEY_CURRENT_USER, kAppKey);
    return true;
}

bool WriteSetting(const char* name, const std::string& value) {
    HKEY key = nullptr;
    // Creates the key and its missing parents or opens the existing one, so it works right after
    // ClearSettings.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSectionKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size of a REG_SZ value includes its terminating null, hence the + 1.
    const LSTATUS status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                          static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::optional<std::string> ReadSetting(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSectionKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::string> value;
    // The first query fetches only type and size; a value of another type reads as missing.
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // Stored strings need not end in a null, so one spare zero byte ends the text in either
        // case.
        std::vector<char> buffer(size + 1, '\0');
        if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
            ERROR_SUCCESS)
            value = std::string(buffer.data());
    }
    RegCloseKey(key);
    return value;
}

bool StoreSettings(const std::string& mapDir, const std::string& exeDir,
                   const std::optional<std::string>& currentMap) {
    if (!ClearSettings()) return false;
    bool stored = WriteSetting("MapDir", mapDir) && WriteSetting("ExeDir", exeDir);
    if (currentMap) stored = stored && WriteSetting("Current Map", *currentMap);
    return stored;
}

}  // namespace e2e
