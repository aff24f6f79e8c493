// The values that outlive a run: the map folder, the game's folder, the map installed last and
// what identifies its files.
#pragma once
#include <optional>
#include <string>

struct Folders {
    std::string mapDir;  // MapDir
    std::string exeDir;  // ExeDir
};

// What became of a save: stored, or not, with the reason (the system's or the settings file's text).
struct SaveResult {
    bool stored = true;
    std::string reason;
    explicit operator bool() const { return stored; }
};

// Keeps no copy in memory: every call reads or writes the per-user store at once. On Windows the
// values live in the registry under the application object's key; elsewhere in an initialization
// file named after the application. Reads use the section "Taldrinmap", writes "TaldrinMap"; both
// reach the same values. Anything missing reads as the empty text.
class SettingsStore {
public:
    Folders LoadFolders() const;
    SaveResult SaveFolders(const std::string& mapDir, const std::string& exeDir);
    SaveResult SaveMapDir(const std::string& mapDir);
    SaveResult SaveExeDir(const std::string& exeDir);
    std::string LoadCurrentMap() const;
    SaveResult SaveCurrentMap(const std::string& entry);
    // Current Map File: the identity of the installed map's files (InstalledMap::Serialize).
    std::string LoadCurrentMapFile() const;
    SaveResult SaveCurrentMapFile(const std::string& identity);
    // Both at once: natively in one replace of the settings file. The registry takes one value
    // at a time, the identity first: a save cut between the two leaves an identity whose entry
    // text is not Current Map, which counts as no identity.
    SaveResult SaveInstalledMap(const std::string& entry, const std::string& identity);
    // Why the stored values cannot be read now (a settings file that cannot be read or parsed),
    // or nothing; reads then give the empty text and saves refuse, leaving the store as it is.
    std::optional<std::string> ReadProblem() const;
    // The reason of the first save since the last call that was not stored, or nothing: for a
    // caller whose saves happen inside other work (an install) and who tells the player after it.
    std::optional<std::string> TakeSaveFailure();

private:
    SaveResult Noted(SaveResult result);

    std::optional<std::string> m_saveFailure;
};
