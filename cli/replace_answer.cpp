// Asking whether a map is replaced, and reporting what an import did.
#include "cli/replace_answer.h"

#include "cli/command_support.h"
#include "cli/console.h"
#include "cli/text_escape.h"

// Settles whether a map already in the folder is replaced, then turns the import's result into
// messages and an exit code. A fixed choice answers at once; otherwise the player is asked, or,
// when stdin is no terminal, the map is kept and its name remembered. ReportImport reads those
// names, so it belongs after the import's last question.
ReplaceAnswer::ReplaceAnswer(ReplaceChoice choice, Progress& progress)
    : m_choice(choice), m_canAsk(StdinIsTerminal()), m_progress(progress) {}

bool ReplaceAnswer::operator()(const std::string& mapName) {
    if (m_choice != ReplaceChoice::Ask) return m_choice == ReplaceChoice::Replace;
    if (!m_canAsk) {
        m_keptUnasked.push_back(mapName);
        return false;
    }
    m_progress.Clear();
    WriteText(Stream::Err, AsLines(MapImporter::ReplaceQuestionText(mapName)) + "[y/N] ");
    const auto answer = ReadLineFromTerminal();
    // No line read counts as no, and so does an empty one: only these four spellings replace, so
    // "YES" keeps the map.
    return answer && (*answer == "y" || *answer == "Y" || *answer == "yes" || *answer == "Yes");
}

int ReportImport(const MapImporter::Result& result, const ReplaceAnswer& answer) {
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
    // A failed file outranks refusals in the exit code, though both kinds may have occurred.
    if (result.fileFailed) return kExitFailed;
    return result.refusals.empty() && answer.KeptUnasked().empty() ? kExitDone : kExitRefused;
}
