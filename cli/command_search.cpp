// search TEXT: the maps of the sources whose base name or title holds the text (any letter case),
// or whose code does, one a line: code, base name, title. Each source is refreshed first; offline,
// its copy answers and its age is said.
#include <ctime>
#include <optional>
#include <vector>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/text_escape.h"
#include "cli/source_copies.h"
#include "cli/text_codec.h"
#include "maplib/index/search_file.h"
#include "maplib/index/search_text.h"

namespace {

constexpr std::size_t kHeldMatches = 1000;  // matches kept from the copy's first read

}  // namespace

int RunSearch(const std::string& text) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;
    const std::vector<std::string> urls = store.LoadSources();
    if (urls.empty())
        return Report(kExitRefused,
                      std::string("no sources yet; add one with: ") + kProgramName + " sources add URL");

    const map_index::SearchText wanted(Utf8OfUserText(text));
    const auto lineOf = [&](const map_index::Entry& map) -> std::optional<std::string> {
        if (!wanted.Matches(map)) return std::nullopt;
        return map.code + "  " + OneLine(map.name) + "  " + OneLine(map.title);
    };
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    std::size_t found = 0;
    for (const std::string& url : urls) {
        // The copy is read whole before the request, to be trusted; its matches are kept from that
        // read (up to a bound, so that memory does not grow with the index), and printed when the
        // copy answers, so that it is not read a second time.
        std::vector<std::string> held;
        bool tooMany = false;
        const auto refresh = FreshCopy(folders.mapDir, url, now, [&](const map_index::Entry& map) {
            if (tooMany) return;
            std::optional<std::string> line = lineOf(map);
            if (!line) return;
            if (held.size() == kHeldMatches) {
                tooMany = true;
                std::vector<std::string>().swap(held);
                return;
            }
            held.push_back(std::move(*line));
        });
        if (!refresh) continue;
        if (refresh->copyHandedOut && !tooMany) {
            for (const std::string& line : held) Say(line);
            found += held.size();
            continue;
        }
        const auto header = map_index::ReadSearchFile(refresh->path, [&](const map_index::Entry& map) {
            if (const std::optional<std::string> line = lineOf(map)) {
                ++found;
                Say(*line);
            }
        });
        if (!header) Report(kExitFailed, OneLine(url) + ": its copy in " + refresh->path + " cannot be read");
    }
    if (found == 0) return Report(kExitRefused, "no map of the sources matches \"" + OneLine(text) + "\"");
    return kExitDone;
}
