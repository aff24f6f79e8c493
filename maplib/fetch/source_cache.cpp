// Refreshing a source: the body goes into a download file (at most the index's size limit), which
// is then read as a stream into the search file; both live in the sources folder.
#include "maplib/fetch/source_cache.h"

#include "maplib/codes/map_code.h"
#include "maplib/fetch/index_lookup.h"
#include "maplib/index/search_file.h"
#include "maplib/platform/file_stamp.h"
#include "maplib/platform/file_writer.h"
#include "maplib/platform/folder.h"
#include "maplib/platform/http.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/sha256.h"
#include "maplib/platform/system_error.h"

namespace fetch {

// Keeps one search file for each source URL and brings it up to date with a conditional request.
// The file is named by a hash of the URL, so a later refresh of the same URL finds the same copy.
// A refresh reads that copy first, then sends the request, and a new body reaches the search file
// only once the whole download has been written. After the URL check, a failure is answered from
// the copy when it was readable.
std::string SearchFilePath(const std::string& mapDir, const std::string& url) {
    platform::Sha256 hash;
    hash.Add(url.data(), url.size());
    // 32 hex digits are the first 16 of the digest's 32 bytes.
    return platform::JoinPath(platform::JoinPath(mapDir, kSourcesFolder),
                              codes::HexOf(hash.Finish()).substr(0, 32));
}

// Entries go to onCopyEntry while the copy is still being read, before the source has answered. A
// caller that collects them may rely on them only when copyHandedOut comes back true.
Refresh RefreshSource(const std::string& mapDir, const std::string& url, std::int64_t now,
                      const map_index::EntryHandler& onCopyEntry, const std::atomic<bool>* cancel) {
    Refresh refresh;
    refresh.path = SearchFilePath(mapDir, url);
    const auto location = LocateIndex(url);
    if (!location) {
        refresh.problem = url + " is not an http or https URL";
        return refresh;
    }
    const std::string folder = platform::JoinPath(mapDir, kSourcesFolder);
    std::optional<map_index::SearchHeader> copy;
    try {
        // Read whole: a copy is trusted over a new request only when every line of it is sound.
        copy = map_index::ReadSearchFile(refresh.path, [&](const map_index::Entry& entry) {
            if (onCopyEntry) onCopyEntry(entry);
        });
    } catch (const FileReadError&) {}
    if (copy && copy->url != url) copy.reset();  // not this source's: made again
    // Ends each failure from here on. Without a copy the kind keeps its default, Failed, and the
    // path is emptied.
    const auto offline = [&](const std::string& problem) {
        refresh.problem = problem;
        if (!copy) {
            refresh.path.clear();
            return refresh;
        }
        refresh.kind = Refresh::Offline;
        refresh.fetchedAt = copy->fetchedAt;
        refresh.copyHandedOut = true;
        return refresh;
    };
    if (!platform::MakeFolder(folder)) {
        return offline("could not make the folder " + folder + ": " + SystemErrorText(LastSystemError()));
    }
    platform::MarkHidden(folder);  // best effort: outside Windows its dot hides it

    const std::string download = refresh.path + ".download";
    // The name is the same at each refresh of this URL, so one cut short may have left its
    // download here.
    platform::DeleteFileAt(download);
    platform::FileWriter writer;
    if (!writer.Create(download)) {
        return offline("could not write " + download + ": " + SystemErrorText(LastSystemError()));
    }
    platform::HttpRequest request;
    request.url = location->indexUrl;
    request.maxBytes = map_index::kSizeLimit;
    // Without a copy no etag goes out, since an answer of "unchanged" would leave nothing to read.
    if (copy) request.ifNoneMatch = copy->etag;
    request.cancel = cancel;
    // Tells a failed write from a failed request, so it is tested before the response's kind is.
    bool written = true;
    const platform::HttpResponse response = platform::HttpGet(
        request, [&](const char* data, std::size_t size) { return written = writer.Write(data, size); });
    if (response.kind == platform::HttpResponse::NotModified) {
        refresh.kind = Refresh::Unchanged;
        refresh.fetchedAt = copy->fetchedAt;
        refresh.copyHandedOut = true;
        return refresh;  // the writer discards the empty download
    }
    if (!written) return offline("could not write " + download + ": " + SystemErrorText(LastSystemError()));
    if (response.kind != platform::HttpResponse::Body)
        return offline(location->indexUrl + ": " + response.problem);
    if (!writer.Finish())
        return offline("could not write " + download + ": " + SystemErrorText(LastSystemError()));

    map_index::SearchFileResult made;
    try {
        platform::TextFile body;
        if (!body.Open(download)) throw FileReadError(SystemError::Last(download));
        made = map_index::WriteSearchFile(
            refresh.path, {url, response.etag, now, {}},
            [&](const char*& data, std::size_t& size) { return body.Read(data, size); });
    } catch (const FileReadError& error) {
        made.problem = error.what();
    }
    // Reached after a read error too, since that was caught above.
    platform::DeleteFileAt(download);
    if (!made.ok) return offline(location->indexUrl + ": " + made.problem);
    // copyHandedOut stays false: the new file's maps have not been handed to onCopyEntry.
    refresh.kind = Refresh::Fetched;
    refresh.fetchedAt = now;
    return refresh;
}

}  // namespace fetch
