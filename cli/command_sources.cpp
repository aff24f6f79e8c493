// sources [add URL | remove URL]: the map indexes on the web that search and get use, kept with
// the other settings.
#include <algorithm>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/text_escape.h"
#include "maplib/fetch/index_lookup.h"
#include "maplib/fetch/source_cache.h"
#include "maplib/platform/platform.h"

// Loads the stored list, then prints it or changes one entry in memory and saves the whole list
// back. The checks for a source already there, or not there, come before the save, so a needless
// or refused change leaves the settings as they were.
int RunSources(const std::string& action, const std::string& url) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    std::vector<std::string> urls = store.LoadSources();
    if (action.empty()) {
        for (const std::string& source : urls) Say(OneLine(source));
        return kExitDone;
    }
    const auto found = std::find(urls.begin(), urls.end(), url);
    if (action == "add") {
        // Only add checks the form of the URL. Both actions compare the exact text, so a URL with
        // a trailing slash and one without are two sources.
        if (!fetch::LocateIndex(url))
            return Report(kExitBadUsage, OneLine(url) + " is not an http or https URL");
        if (found != urls.end()) {
            Tell(OneLine(url) + " is already a source");
            return kExitDone;
        }
        urls.push_back(url);
    } else {
        if (found == urls.end()) {
            return Report(kExitRefused,
                          OneLine(url) + " is not a source; " + kProgramName + " sources lists them");
        }
        // found points into urls, so nothing may change the vector between the search and this
        // line.
        urls.erase(found);
    }
    const SaveResult saved = store.SaveSources(urls);
    if (!saved) return Report(kExitFailed, "cannot save the sources: " + saved.reason);
    if (action == "remove") {
        // Reached only after a successful save, so a failed one keeps the copy of a source that is
        // still listed.
        const std::string mapDir = store.LoadFolders().mapDir;
        if (!mapDir.empty()) platform::DeleteFileAt(fetch::SearchFilePath(mapDir, url));  // its copy goes too
    }
    Tell((action == "add" ? "Added " : "Removed ") + OneLine(url));
    return kExitDone;
}
