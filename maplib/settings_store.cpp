// The persisted values, each read or written at once through the platform's store.
#include "maplib/settings_store.h"

#include "maplib/settings_backend.h"

namespace {

// Ties each setting to the name it is stored under and forwards every call to the backend, holding
// no state of its own. Loads and saves share these constants, so a value is read back under the
// name it was written with.
const char kMapDir[] = "MapDir";
const char kExeDir[] = "ExeDir";
const char kCurrentMap[] = "Current Map";
const char kCurrentMapFile[] = "Current Map File";

}  // namespace

Folders SettingsStore::LoadFolders() const {
    Folders folders;
    folders.mapDir = settings_backend::Read(kMapDir);
    folders.exeDir = settings_backend::Read(kExeDir);
    return folders;
}

void SettingsStore::SaveFolders(const std::string& mapDir, const std::string& exeDir) {
    // Two separate writes: outside Windows the second reads the file again and so carries the
    // first one's change along.
    settings_backend::Write(kMapDir, mapDir);
    settings_backend::Write(kExeDir, exeDir);
}

std::string SettingsStore::LoadCurrentMap() const { return settings_backend::Read(kCurrentMap); }

void SettingsStore::SaveCurrentMap(const std::string& entry) { settings_backend::Write(kCurrentMap, entry); }

std::string SettingsStore::LoadCurrentMapFile() const { return settings_backend::Read(kCurrentMapFile); }

void SettingsStore::SaveCurrentMapFile(const std::string& identity) {
    settings_backend::Write(kCurrentMapFile, identity);
}
