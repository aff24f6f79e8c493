// Refreshing the sources before a search or a get.
#include "cli/source_copies.h"

#include <ctime>

#include "cli/command_support.h"

// Refreshes sources one after another, where a failure costs at most that one source. A source
// that cannot be reached still answers from its older copy, with a message giving the copy's age
// through AgeText; one without a copy is reported and left out. FreshCopies reads the clock once,
// so every source is measured against the same moment.
std::string AgeText(long long seconds) {
    const struct {
        long long size;
        const char* name;
    } units[] = {{86400, "day"}, {3600, "hour"}, {60, "minute"}, {1, "second"}};
    for (const auto& unit : units) {
        const long long count = seconds / unit.size;
        // The largest unit that counts at least one wins, rounded down: 7199 seconds give "1
        // hour". Seconds are taken even at zero, giving "0 seconds".
        if (count > 0 || unit.size == 1) {
            return std::to_string(count) + " " + unit.name + (count == 1 ? "" : "s");
        }
    }
    return std::string();
}

std::optional<fetch::Refresh> FreshCopy(const std::string& mapDir, const std::string& url, std::int64_t now,
                                        const map_index::EntryHandler& onCopyEntry) {
    fetch::Refresh refresh = fetch::RefreshSource(mapDir, url, now, onCopyEntry);
    if (refresh.kind == fetch::Refresh::Failed) {
        Report(kExitFailed, refresh.problem + "; this source has no copy yet");
        return std::nullopt;
    }
    if (refresh.kind == fetch::Refresh::Offline) {
        // Report's exit code is dropped here: the older copy is still returned as a result.
        Report(kExitFailed,
               refresh.problem + "; its copy of " + AgeText(now - refresh.fetchedAt) + " ago answers");
    }
    return refresh;
}

std::vector<std::pair<std::string, std::string>> FreshCopies(const std::string& mapDir,
                                                             const std::vector<std::string>& urls) {
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    std::vector<std::pair<std::string, std::string>> copies;
    for (const std::string& url : urls) {
        if (const auto refresh = FreshCopy(mapDir, url, now)) copies.emplace_back(url, refresh->path);
    }
    return copies;
}
