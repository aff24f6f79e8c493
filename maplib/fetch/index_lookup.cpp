// Downloading an index into memory (it is small beside the maps, and bounded) and picking the
// named maps out of it as it is read.
#include "maplib/fetch/index_lookup.h"

#include "maplib/codes/map_code.h"
#include "maplib/import/map_importer_names.h"
#include "maplib/index/index_reader.h"
#include "maplib/platform/http.h"

namespace fetch {

std::optional<IndexLocation> LocateIndex(const std::string& url) {
    const std::size_t slash = url.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    IndexLocation location{url.back() == '/' ? url + "index.json" : url, url.substr(0, slash + 1)};
    if (!map_index::IsBaseUrl(location.baseUrl) || !map_index::IsBaseUrl(location.indexUrl + "/"))
        return std::nullopt;
    return location;
}

IndexLookup LookUp(const IndexLocation& location, const std::string& wanted) {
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

    const std::string name = import_names::LowerAscii(wanted);
    const std::optional<std::string> code = codes::ParseCode(wanted);
    std::vector<map_index::Entry> byCode;
    std::size_t codeCount = 0;
    bool given = false;
    const map_index::ReadResult read = map_index::ReadIndex(
        [&](const char*& data, std::size_t& size) {
            if (given) return false;
            given = true;
            data = bytes.data();
            size = bytes.size();
            return true;
        },
        [&](const map_index::Entry& entry) {
            if (import_names::LowerAscii(entry.name) == name) {
                if (lookup.maps.size() < kMatchLimit) lookup.maps.push_back(entry);
                ++lookup.matchCount;
            } else if (code && entry.code == *code) {
                if (byCode.size() < kMatchLimit) byCode.push_back(entry);
                ++codeCount;
            }
        });
    if (!read.ok) {
        lookup = IndexLookup();
        lookup.problem = location.indexUrl + ": " + read.problem;
        return lookup;
    }
    if (lookup.matchCount == 0) {
        lookup.maps = std::move(byCode);
        lookup.matchCount = codeCount;
    }
    lookup.places.push_back(location.baseUrl);
    lookup.places.insert(lookup.places.end(), read.mirrors.begin(), read.mirrors.end());
    lookup.ok = true;
    return lookup;
}

}  // namespace fetch
