// import FILE...: map pairs from .zip archives and loose .ini/.bin files copied into the map
// folder, as dropping them on the dialog does. Whether a map of the same name is replaced is asked
// on a terminal; without one --replace or --keep decides, and with neither the map is kept.
#include <memory>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/progress.h"
#include "cli/replace_answer.h"
#include "maplib/import/map_importer.h"

int RunImport(const std::vector<std::string>& paths, ReplaceChoice choice) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;

    auto progress = std::make_unique<Progress>("Importing");
    ReplaceAnswer answer(choice, *progress);
    const MapImporter::Result result = MapImporter::Import(
        paths, folders.mapDir, [&](const std::string& name) { return answer(name); },
        [&](std::size_t index, std::size_t count, const std::string&) {
            progress->Update(index + 1, count);
        });
    progress.reset();  // the line goes before the results come
    return ReportImport(result, answer);
}
