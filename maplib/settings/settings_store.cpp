// The persisted values, each read or written at once through the platform's store.
#include "maplib/settings/settings_store.h"

#include "maplib/settings/settings_backend.h"

namespace {

// Gives each setting its fixed name in the backend and passes reads and saves straight through.
// The names are what is stored, so changing one orphans the values already saved under it. Every
// save goes through Noted, which holds on to a failure's reason until TakeSaveFailure collects it.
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

SaveResult SettingsStore::SaveFolders(const std::string& mapDir, const std::string& exeDir) {
    // One Write for both, so that the settings file is replaced once with the two folders
    // together.
    return Noted(settings_backend::Write({{kMapDir, mapDir}, {kExeDir, exeDir}}));
}

SaveResult SettingsStore::SaveMapDir(const std::string& mapDir) {
    return Noted(settings_backend::Write(kMapDir, mapDir));
}

SaveResult SettingsStore::SaveExeDir(const std::string& exeDir) {
    return Noted(settings_backend::Write(kExeDir, exeDir));
}

std::string SettingsStore::LoadCurrentMap() const { return settings_backend::Read(kCurrentMap); }

SaveResult SettingsStore::SaveCurrentMap(const std::string& entry) {
    return Noted(settings_backend::Write(kCurrentMap, entry));
}

std::string SettingsStore::LoadCurrentMapFile() const { return settings_backend::Read(kCurrentMapFile); }

SaveResult SettingsStore::SaveCurrentMapFile(const std::string& identity) {
    return Noted(settings_backend::Write(kCurrentMapFile, identity));
}

SaveResult SettingsStore::SaveInstalledMap(const std::string& entry, const std::string& identity) {
    // The order matters where values are written singly: a refused identity stops the write before
    // Current Map changes.
    return Noted(settings_backend::Write({{kCurrentMapFile, identity}, {kCurrentMap, entry}}));
}

std::optional<std::string> SettingsStore::ReadProblem() const { return settings_backend::ReadProblem(); }

std::optional<std::string> SettingsStore::TakeSaveFailure() {
    std::optional<std::string> failure;
    // Swapping with an empty optional also clears the member, so a reason is handed out once.
    failure.swap(m_saveFailure);
    return failure;
}

SaveResult SettingsStore::Noted(SaveResult result) {
    // Keeps the earliest reason; later failures do not replace it, nor does a later success clear
    // it.
    if (!result && !m_saveFailure) m_saveFailure = result.reason;
    return result;
}
