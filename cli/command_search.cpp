// search TEXT: the maps of the sources whose base name or title holds the text (any letter case),
// or whose code does, one a line: code, base name, title. Each source is refreshed first; offline,
// its copy answers and its age is said.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/text_escape.h"
#include "cli/source_copies.h"
#include "cli/text_codec.h"
#include "maplib/index/index_reader.h"
#include "maplib/index/search_file.h"

int RunSearch(const std::string& text) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;
    const std::vector<std::string> urls = store.LoadSources();
    if (urls.empty())
        return Report(kExitRefused,
                      std::string("no sources yet; add one with: ") + kProgramName + " sources add URL");

    const std::string wanted = map_index::AsciiFolded(Utf8OfUserText(text));
    std::string upper = wanted;
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    std::size_t found = 0;
    for (const auto& [url, path] : FreshCopies(folders.mapDir, urls)) {
        const auto header = map_index::ReadSearchFile(path, [&](const map_index::Entry& map) {
            if (map_index::AsciiFolded(map.name).find(wanted) == std::string::npos &&
                map_index::AsciiFolded(map.title).find(wanted) == std::string::npos &&
                map.code.find(upper) == std::string::npos) {
                return;
            }
            ++found;
            Say(map.code + "  " + OneLine(map.name) + "  " + OneLine(map.title));
        });
        if (!header) Report(kExitFailed, OneLine(url) + ": its copy in " + path + " cannot be read");
    }
    if (found == 0) return Report(kExitRefused, "no map of the sources matches \"" + OneLine(text) + "\"");
    return kExitDone;
}
