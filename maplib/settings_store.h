// The values that outlive a run: the map folder, the game's folder, the map installed last and
// what identifies its files.
#pragma once
#include <string>

struct Folders {
    std::string mapDir;  // MapDir
    std::string exeDir;  // ExeDir
};

// Keeps no copy in memory: every call reads or writes the per-user store at once. On Windows the
// values live in the registry under the application object's key; elsewhere in an initialization
// file named after the application. Reads use the section "Taldrinmap", writes "TaldrinMap"; both
// reach the same values. Anything missing reads as the empty text.
class SettingsStore {
public:
    Folders LoadFolders() const;
    void SaveFolders(const std::string& mapDir, const std::string& exeDir);
    std::string LoadCurrentMap() const;
    void SaveCurrentMap(const std::string& entry);
    // Current Map File: the identity of the installed map's files (InstalledMap::Serialize).
    std::string LoadCurrentMapFile() const;
    void SaveCurrentMapFile(const std::string& identity);
};
