// import FILE...: map pairs from .zip archives and loose .ini/.bin files copied into the map
// folder, as dropping them on the dialog does. Whether a map of the same name is replaced is asked
// on a terminal; without one --replace or --keep decides, and with neither the map is kept.
#include <memory>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/progress.h"
#include "cli/text_escape.h"
#include "maplib/import/map_importer.h"

namespace {

// The answer to the replace question: decided by an option, asked on a terminal, or kept unasked.
class ReplaceAnswer {
public:
    ReplaceAnswer(ReplaceChoice choice, Progress& progress)
        : m_choice(choice), m_canAsk(StdinIsTerminal()), m_progress(progress) {}

    bool operator()(const std::string& mapName) {
        if (m_choice != ReplaceChoice::Ask) return m_choice == ReplaceChoice::Replace;
        if (!m_canAsk) {
            m_keptUnasked.push_back(mapName);
            return false;
        }
        m_progress.Clear();
        WriteText(Stream::Err, AsLines(MapImporter::ReplaceQuestionText(mapName)) + "[y/N] ");
        const auto answer = ReadLineFromTerminal();
        return answer && (*answer == "y" || *answer == "Y" || *answer == "yes" || *answer == "Yes");
    }

    const std::vector<std::string>& KeptUnasked() const { return m_keptUnasked; }

private:
    ReplaceChoice m_choice;
    bool m_canAsk;
    Progress& m_progress;
    std::vector<std::string> m_keptUnasked;
};

}  // namespace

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
    if (result.busy) return Report(kExitBusy, MapImporter::kBusyText);
    for (const std::string& base : result.importedBases) Tell("Imported " + OneLine(base));
    for (const std::string& base : result.keptBases)
        Tell("Kept " + OneLine(base) + ", the map already in the folder");
    for (const std::string& refusal : result.refusals) Report(kExitRefused, refusal);
    for (const std::string& base : answer.KeptUnasked()) {
        Report(kExitRefused,
               "a map named " + OneLine(base) +
                   " is already in the map folder, with other contents; it was kept: add --replace "
                   "to replace it, or --keep to keep it without this message");
    }
    if (result.fileFailed) return kExitFailed;
    return result.refusals.empty() && answer.KeptUnasked().empty() ? kExitDone : kExitRefused;
}
