// Finding a map by its code in the sources' copies, each refreshed first.
#include "maplib/fetch/source_find.h"

#include "maplib/fetch/index_lookup.h"
#include "maplib/fetch/source_cache.h"

namespace fetch {

// Refreshes the sources one after another, gathers the search files that can answer, and looks the
// code up in all of them at once. A source that fails is noted in tried and does not stop the
// search. The find succeeds only when the lookup counts exactly one match.
SourceFind FindInSources(const std::string& mapDir, const std::vector<std::string>& sources,
                         const std::string& code, std::int64_t now, const std::atomic<bool>* cancel) {
    SourceFind find;
    std::vector<std::pair<std::string, std::string>> copies;
    for (const std::string& url : sources) {
        const Refresh refresh = RefreshSource(mapDir, url, now, {}, cancel);
        // Tested before the refresh's kind, so that a stopped request is not noted as a source's
        // failure.
        if (cancel && cancel->load()) {
            find.cancelled = true;
            return find;
        }
        if (refresh.kind == Refresh::Failed) {
            find.tried.push_back(refresh.problem);
            continue;
        }
        if (refresh.kind == Refresh::Offline)
            find.tried.push_back(refresh.problem + "; its earlier copy answers");
        copies.emplace_back(url, refresh.path);
    }
    // Codes only: a map named like the code is not it.
    const IndexLookup lookup = LookUpInCopies(copies, code, Naming::CodeOnly);
    if (!lookup.ok) {
        find.problem = lookup.problem;
        return find;
    }
    if (lookup.matchCount == 0) {
        find.problem = "no source lists the map " + code;
        // A source answering from its earlier copy gets a second line here, after the one saying
        // it was offline.
        for (const auto& copy : copies) find.tried.push_back(copy.first + ": lists no map of that code");
        return find;
    }
    if (lookup.matchCount > 1) {
        find.problem = std::to_string(lookup.matchCount) + " maps of the sources have the code " + code +
                       ", so none is taken";
        return find;
    }
    find.ok = true;
    find.map = lookup.maps.front();
    find.places = lookup.places;
    return find;
}

}  // namespace fetch
