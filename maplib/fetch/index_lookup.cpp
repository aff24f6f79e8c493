// Downloading an index into memory (it is small beside the maps, and bounded) and picking the
// named maps out of it as it is read.
#include "maplib/fetch/index_lookup.h"

#include "maplib/codes/map_code.h"
#include "maplib/index/index_reader.h"
#include "maplib/index/search_file.h"
#include "maplib/platform/system_error.h"
#include "maplib/platform/http.h"

namespace fetch {

// Finds the maps a text names, in one index downloaded whole into memory or in local copies of
// several. LocateIndex splits a URL at its last slash: one ending in maps/all.json is itself the
// index, and its base ends in maps/. Both lookups hand each entry they read to a Matcher and ask
// for its Result once, after the last entry. A failure on the way returns a lookup with a problem
// and ok still false, without the matches found so far.
std::optional<IndexLocation> LocateIndex(const std::string& url) {
    const std::size_t slash = url.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    IndexLocation location{url.back() == '/' ? url + "index.json" : url, url.substr(0, slash + 1)};
    if (!map_index::IsBaseUrl(location.baseUrl) || !map_index::IsBaseUrl(location.indexUrl + "/"))
        return std::nullopt;
    return location;
}

namespace {

// Keeps the maps the text names, names before codes, and which source the first kept one is of.
class Matcher {
public:
    Matcher(const std::string& wanted, Naming naming)
        : m_name(map_index::AsciiFolded(wanted)),
          m_code(codes::ParseCode(wanted)),
          m_byNames(naming == Naming::NameOrCode) {}

    // Code matches are gathered even after a name has matched, and kept apart, since which group
    // counts is known only at the end. An entry that matches by name is not counted by code as
    // well. The text "o1234-abcde" is compared as "01234-ABCDE", the form ParseCode gives.
    void Take(const map_index::Entry& entry, std::size_t source) {
        if (m_byNames && map_index::AsciiFolded(entry.name) == m_name) {
            Keep(m_byName, entry, source);
        } else if (m_code && entry.code == *m_code) {
            Keep(m_byCode, entry, source);
        }
    }

    // placesOfSources: for each source, where its files are.
    IndexLookup Result(const std::vector<std::vector<std::string>>& placesOfSources) {
        IndexLookup lookup;
        Found& found = m_byName.count > 0 ? m_byName : m_byCode;
        // Moves the kept maps out, so a second call would find them gone. No match at all is still
        // ok, with a count of 0 and no places.
        lookup.maps = std::move(found.maps);
        lookup.matchCount = found.count;
        if (found.count > 0) lookup.places = placesOfSources[found.source];
        lookup.ok = true;
        return lookup;
    }

private:
    struct Found {
        std::vector<map_index::Entry> maps;
        std::size_t count = 0;
        std::size_t source = 0;
    };
    static void Keep(Found& found, const map_index::Entry& entry, std::size_t source) {
        if (found.count == 0) found.source = source;
        // Counting goes on beyond the limit: twelve matches keep ten maps and give a matchCount of
        // 12.
        if (found.maps.size() < kMatchLimit) found.maps.push_back(entry);
        ++found.count;
    }

    const std::string m_name;
    const std::optional<std::string> m_code;
    const bool m_byNames;
    Found m_byName, m_byCode;
};

}  // namespace

IndexLookup LookUpInCopies(const std::vector<std::pair<std::string, std::string>>& copies,
                           const std::string& wanted, Naming naming) {
    Matcher matcher(wanted, naming);
    std::vector<std::vector<std::string>> placesOfSources;
    for (const auto& [url, path] : copies) {
        std::optional<map_index::SearchHeader> header;
        // The number this copy's places will have in placesOfSources. It holds because they are
        // added once the copy is read, and a copy that fails ends the lookup.
        const std::size_t source = placesOfSources.size();
        try {
            header = map_index::ReadSearchFile(
                path, [&](const map_index::Entry& entry) { matcher.Take(entry, source); });
        } catch (const FileReadError&) {}
        const auto location = LocateIndex(url);
        // The header is also empty when reading threw FileReadError, so the empty catch above ends
        // up here.
        if (!header || !location) {
            IndexLookup failed;
            failed.problem = url + ": its copy in " + path + " cannot be read";
            return failed;
        }
        std::vector<std::string> places = {location->baseUrl};
        places.insert(places.end(), header->mirrors.begin(), header->mirrors.end());
        placesOfSources.push_back(places);
    }
    return matcher.Result(placesOfSources);
}

IndexLookup LookUp(const IndexLocation& location, const std::string& wanted, Naming naming) {
    IndexLookup lookup;
    std::string bytes;
    platform::HttpRequest request;
    request.url = location.indexUrl;
    request.maxBytes = map_index::kSizeLimit;
    const platform::HttpResponse response =
        platform::HttpGet(request, [&](const char* data, std::size_t size) {
            bytes.append(data, size);
            return true;
        });
    if (response.kind != platform::HttpResponse::Body) {
        lookup.problem = location.indexUrl + ": " + response.problem;
        return lookup;
    }

    Matcher matcher(wanted, naming);
    bool given = false;
    const map_index::ReadResult read = map_index::ReadIndex(
        [&](const char*& data, std::size_t& size) {
            // The reader asks for input piece by piece; the whole download is the first piece, and
            // false on the next call means there is no more.
            if (given) return false;
            given = true;
            data = bytes.data();
            size = bytes.size();
            return true;
        },
        [&](const map_index::Entry& entry) { matcher.Take(entry, 0); });
    if (!read.ok) {
        lookup.problem = location.indexUrl + ": " + read.problem;
        return lookup;
    }
    std::vector<std::string> places = {location.baseUrl};
    places.insert(places.end(), read.mirrors.begin(), read.mirrors.end());
    lookup = matcher.Result({places});
    // Set again because Result leaves the places empty when nothing matched; here the caller gets
    // them either way.
    lookup.places = places;
    return lookup;
}

}  // namespace fetch
