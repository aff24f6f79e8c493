// The map fetcher: a place is given up on an HTTP error, an HTML page, a body of another length or
// other bytes, a stall or a reset; nothing enters the map folder itself before the importer takes
// the checked pair.
#include "maplib/fetch/map_fetcher.h"

#include "maplib/codes/fingerprint.h"
#include "maplib/codes/map_code.h"
#include "maplib/platform/file_name.h"
#include "maplib/platform/file_stamp.h"
#include "maplib/platform/file_writer.h"
#include "maplib/platform/folder.h"
#include "maplib/platform/http.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/sha256.h"
#include "maplib/platform/system_error.h"

namespace fetch {

namespace {

// A failure that no other place can mend: the staging file cannot be written.
struct WriteFailure {
    std::string message;
};
// The player cancelled: no other place is tried.
struct Cancelled {};

std::string WriteFailureText(const std::string& path) {
    return "could not write " + path + ": " + SystemErrorText(LastSystemError());
}

class Downloads {
public:
    Downloads(const map_index::Entry& map, const FetchOptions& options, FetchResult& result)
        : m_total(map.ini.size + map.bin.size), m_options(options), m_result(result) {}

    // The file from the first place that gives exactly its bytes; false when none does.
    bool Get(const map_index::FileRecord& file, const std::vector<std::string>& places,
             const std::string& path) {
        for (const std::string& place : places) {
            const std::string url = place + map_index::kFilesFolder + "/" + file.sha256;
            const std::string problem = TryPlace(url, file, path);
            if (problem.empty()) {
                m_done += file.size;
                return true;
            }
            m_result.tried.push_back(url + ": " + problem);
        }
        return false;
    }

private:
    // The empty text when the place gave the file, else why not.
    std::string TryPlace(const std::string& url, const map_index::FileRecord& file, const std::string& path) {
        platform::FileWriter writer;
        if (!writer.Create(path)) throw WriteFailure{WriteFailureText(path)};
        platform::Sha256 hash;
        bool writeFailed = false;
        std::uint64_t received = 0;
        platform::HttpRequest request;
        request.url = url;
        request.maxBytes = file.size;
        request.stallSeconds = m_options.stallSeconds;
        request.cancel = m_options.cancel;
        const platform::HttpResponse response =
            platform::HttpGet(request, [&](const char* data, std::size_t size) {
                if (!writer.Write(data, size)) {
                    writeFailed = true;
                    return false;
                }
                hash.Add(data, size);
                received += size;
                if (m_options.progress) m_options.progress(m_done + received, m_total);
                return true;
            });
        if (writeFailed) throw WriteFailure{WriteFailureText(path)};
        if (response.cancelled) throw Cancelled{};
        if (response.kind != platform::HttpResponse::Body) return response.problem;
        if (response.contentType.compare(0, 9, "text/html") == 0) return "an HTML page instead of the file";
        if (response.bytes != file.size) {
            return std::to_string(response.bytes) + " bytes instead of " + std::to_string(file.size);
        }
        if (codes::HexOf(hash.Finish()) != file.sha256) return "other bytes than the index's SHA-256";
        if (!writer.Finish()) throw WriteFailure{WriteFailureText(path)};
        return std::string();
    }

    const std::uint64_t m_total;
    std::uint64_t m_done = 0;
    const FetchOptions& m_options;
    FetchResult& m_result;
};

// The staging folder, emptied of what an earlier run left; its files are ours alone.
class Staging {
public:
    explicit Staging(const std::string& mapDir) : m_dir(platform::JoinPath(mapDir, kStagingFolder)) {}
    ~Staging() {
        Empty();
        platform::RemoveFolder(m_dir);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    bool Make() {
        if (!platform::MakeFolder(m_dir)) return false;
        platform::MarkHidden(m_dir);  // best effort: outside Windows its dot hides it
        Empty();
        return true;
    }
    const std::string& dir() const { return m_dir; }

private:
    void Empty() {
        std::vector<std::string> names;
        platform::FolderListing listing(m_dir, "");
        for (std::string name; listing.Next(name);) {
            if (name != "." && name != "..") names.push_back(name);
        }
        for (const std::string& name : names) platform::DeleteFileAt(platform::JoinPath(m_dir, name));
    }

    std::string m_dir;
};

}  // namespace

FetchResult FetchMap(const map_index::Entry& map, const std::vector<std::string>& places,
                     const std::string& mapDir, const MapImporter::ReplaceQuestion& askReplace,
                     const FetchOptions& options) {
    FetchResult result;
    const std::optional<std::string> base = platform::FileNameOfUtf8(map.name);
    if (!base) {
        result.problem = "the name " + map.name + " has characters that this system's code page cannot hold";
        return result;
    }
    Staging staging(mapDir);
    if (!staging.Make()) {
        result.problem =
            "could not make the folder " + staging.dir() + ": " + SystemErrorText(LastSystemError());
        return result;
    }
    const std::string ini = platform::JoinPath(staging.dir(), *base + ".ini");
    const std::string bin = platform::JoinPath(staging.dir(), *base + ".bin");
    try {
        Downloads downloads(map, options, result);
        for (const auto& [file, path] : {std::pair{&map.ini, ini}, std::pair{&map.bin, bin}}) {
            if (!downloads.Get(*file, places, path)) {
                result.problem = "no place gave " + map.name + (file == &map.ini ? ".ini" : ".bin") +
                                 " with the size and SHA-256 of the index";
                return result;
            }
        }
    } catch (const WriteFailure& failure) {
        result.problem = failure.message;
        return result;
    } catch (const Cancelled&) {
        result.cancelled = true;
        result.problem = platform::kCancelledText;
        return result;
    }
    // The index's hashes are strangers' data too: the bytes must make the map asked for.
    try {
        const platform::Sha256Digest fingerprint = codes::FingerprintOfFiles(ini, bin).digest;
        if (codes::HexOf(fingerprint) != map.fingerprint || codes::CodeOf(fingerprint) != map.code) {
            result.problem = "the files of " + map.name + " do not make the map " + map.code +
                             ": the index's hashes are not of that map";
            return result;
        }
    } catch (const FileReadError& error) {
        result.problem = error.what();
        return result;
    }
    result.import = MapImporter::Import({ini, bin}, mapDir, askReplace);
    result.ok = result.import.refusals.empty();
    if (!result.ok) result.problem = result.import.refusals.front();
    return result;
}

}  // namespace fetch
