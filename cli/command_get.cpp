// get MAP [--code] [--from URL] [--install]: a map of an index on the web (or of the sources),
// named by its file base name or its code (only its code with --code), downloaded from the first
// place that gives its exact bytes, checked against the code, and imported into the map folder as
// import does; with --install also put into the game's slot.
#include <memory>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/map_choice.h"
#include "cli/text_escape.h"
#include "cli/progress.h"
#include "cli/replace_answer.h"
#include "cli/source_copies.h"
#include "cli/text_codec.h"
#include "maplib/codes/map_code.h"
#include "maplib/fetch/index_lookup.h"
#include "maplib/fetch/map_fetcher.h"

namespace {

// The newline comes before each map, not after it, so the result can be joined straight to a
// message that ends in a colon, and an empty list adds nothing to it.
std::string MapLines(const std::vector<map_index::Entry>& maps) {
    std::string lines;
    for (const map_index::Entry& map : maps)
        lines += "\n  " + map.code + "    " + OneLine(map.name) + "    " + OneLine(map.title);
    return lines;
}

}  // namespace

// Runs as a chain in which each step needs the one before: a lookup in one index or in the copies
// of the sources, a single match, FetchMap into the map folder, then RunInstall if asked. The
// first step that fails sets the exit code.
int RunGet(const std::string& wanted, bool byCode, const std::string& from, bool install,
           ReplaceChoice choice) {
    // Tested before anything is read; the message for zero matches below dereferences
    // ParseCode(wanted) again and relies on this test.
    if (byCode && !codes::ParseCode(wanted)) return RefuseNoCode(wanted);
    const fetch::Naming naming = byCode ? fetch::Naming::CodeOnly : fetch::Naming::NameOrCode;
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    // With install the game folder is required up front, so a missing one is refused before a
    // download instead of after it.
    if (const auto refused = MissingFolder(folders, install ? Needs::Both : Needs::MapDir)) return *refused;
    const std::vector<std::string> sources = store.LoadSources();
    std::string where;  // for messages: the index, or the sources
    fetch::IndexLookup lookup;
    // A given URL wins: the stored sources are then not looked at, even when there are some.
    if (!from.empty()) {
        const auto location = fetch::LocateIndex(from);
        if (!location) return Report(kExitBadUsage, OneLine(from) + " is not an http or https URL");
        where = location->indexUrl;
        lookup = fetch::LookUp(*location, Utf8OfUserText(wanted), naming);
    } else if (sources.empty()) {
        return Report(kExitRefused,
                      std::string("no index to get the map from: name one with --from URL, or add a "
                                  "source with: ") +
                          kProgramName + " sources add URL");
    } else {
        where = "the sources";
        lookup = fetch::LookUpInCopies(FreshCopies(folders.mapDir, sources), Utf8OfUserText(wanted), naming);
    }
    if (!lookup.ok) return Report(kExitFailed, lookup.problem);
    if (lookup.matchCount == 0) {
        return Report(kExitRefused, "no map in " + where +
                                        (byCode ? " has the code " + *codes::ParseCode(wanted)
                                                : " is named \"" + OneLine(wanted) + "\" or has that code"));
    }
    // More than one match is refused, so front() below is the only candidate and the user never
    // gets an arbitrary map.
    if (lookup.matchCount > 1) {
        return Report(kExitRefused, "\"" + OneLine(wanted) + "\" names " + std::to_string(lookup.matchCount) +
                                        " maps in " + where + ", so none is taken:" + MapLines(lookup.maps));
    }

    const map_index::Entry& map = lookup.maps.front();
    auto progress = std::make_unique<Progress>("Downloading " + OneLine(map.name));
    // Both callbacks of FetchMap reach the progress object, so it must live until that call
    // returns.
    ReplaceAnswer answer(choice, *progress);
    fetch::FetchOptions options;
    options.progress = [&](std::uint64_t done, std::uint64_t total) { progress->UpdateBytes(done, total); };
    const fetch::FetchResult result = fetch::FetchMap(
        map, lookup.places, folders.mapDir, [&](const std::string& name) { return answer(name); }, options);
    progress.reset();
    // Report's code is dropped here: a failed try is told, but does not by itself fail the command
    // when the map was got in the end.
    for (const std::string& tried : result.tried) Report(kExitFailed, tried);
    // A failure that carries import refusals goes on to ReportImport; only one without them ends
    // here.
    if (!result.ok && result.import.refusals.empty()) return Report(kExitFailed, result.problem);
    Tell("Got " + OneLine(map.name) + " (" + map.code + ") from " + where);
    const int imported = ReportImport(result.import, answer);
    if (imported != kExitDone || !install) return imported;
    // The import can end well with nothing imported, as when the present map was kept; front()
    // below needs at least one base.
    if (result.import.importedBases.empty()) {
        return Report(kExitRefused, "the map in the folder was kept, so it was not installed");
    }
    // Installs by the imported file base, not by wanted, which may be a code; hence byCode is
    // false. RunInstall lists the folder anew, after the import.
    return RunInstall(result.import.importedBases.front(), false);
}
