// config: shows the two folders, or sets those given (made absolute; an empty text unsets).
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/folder_path.h"

namespace {

void ShowFolders(const Folders& folders) {
    Say("Map folder:  " + (folders.mapDir.empty() ? std::string("(not set)") : folders.mapDir));
    Say("Game folder: " + (folders.exeDir.empty() ? std::string("(not set)") : folders.exeDir));
}

// The folder to store, or nothing when it is not a folder (reported).
std::optional<std::string> FolderToStore(const std::string& path) {
    if (path.empty()) return path;
    std::string error;
    auto absolute = AbsoluteFolder(path, error);
    if (!absolute) Report(kExitRefused, path + ": " + error);
    return absolute;
}

}  // namespace

int RunConfig(const std::optional<std::string>& mapDir, const std::optional<std::string>& exeDir) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    if (!mapDir && !exeDir) {
        ShowFolders(store.LoadFolders());
        return kExitDone;
    }
    std::optional<std::string> maps, game;
    if (mapDir && !(maps = FolderToStore(*mapDir))) return kExitRefused;
    if (exeDir && !(game = FolderToStore(*exeDir))) return kExitRefused;
    const SaveResult saved = maps && game ? store.SaveFolders(*maps, *game)
                             : maps       ? store.SaveMapDir(*maps)
                                          : store.SaveExeDir(*game);
    if (!saved) return Report(kExitFailed, "the folders could not be stored: " + saved.reason);
    ShowFolders(store.LoadFolders());
    return kExitDone;
}
