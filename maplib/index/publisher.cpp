// The publisher: each map's fingerprint and files' hashes from the bytes, each file copied once
// under its hash and checked again there, then index.json replaced, then files no map needs now
// removed.
#include "maplib/index/publisher.h"

#include <set>

#include "maplib/codes/map_code.h"
#include "maplib/index/entry_of_files.h"
#include "maplib/index/index_reader.h"
#include "maplib/index/index_writer.h"
#include "maplib/platform/file.h"
#include "maplib/platform/file_stamp.h"
#include "maplib/platform/folder.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"

namespace map_index {

namespace {

constexpr std::size_t kPieceSize = 1 << 17;
const std::string kPartial = ".partial";

// The size and SHA-256 of the file's bytes as read now.
FileRecord RecordOf(const std::string& path) {
    // Only a regular file is opened: a pipe or a device of that name would hold the open.
    if (!platform::StampOf(path)) throw FileReadError(SystemError::Last(path));
    platform::File file = platform::File::OpenForRead(path, platform::File::Sharing::ReadersAndWriters);
    if (!file.IsOpen()) throw FileReadError(file.Error());
    platform::Sha256 hash;
    std::vector<char> buffer(kPieceSize);
    FileRecord record;
    for (;;) {
        std::size_t count = 0;
        if (!file.Read(buffer.data(), buffer.size(), count)) throw FileReadError(file.Error());
        if (count == 0) break;
        hash.Add(buffer.data(), count);
        record.size += count;
    }
    record.sha256 = codes::HexOf(hash.Finish());
    return record;
}

std::string Failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + SystemErrorText(LastSystemError());
}

// Copies the file under its hash unless a file of that name and size is there; the copy is hashed
// again before it takes the name. True when a file was added.
bool Store(const std::string& source, const FileRecord& record, const std::string& filesDir,
           const std::string& map) {
    const std::string target = platform::JoinPath(filesDir, record.sha256);
    const auto there = platform::StatFile(target);
    if (there && there->size == record.size) return false;
    const std::string partial = target + kPartial;
    if (!platform::CopyFileDurably(source, partial))
        throw EntryRefusal{map + ": " + Failure("could not copy to", partial)};
    if (RecordOf(partial).sha256 != record.sha256) {
        platform::DeleteFileAt(partial);
        throw EntryRefusal{map + ": " + source + " changed while it was published"};
    }
    if (!platform::MoveFileOver(partial, target))
        throw EntryRefusal{map + ": " + Failure("could not rename", partial)};
    return true;
}

class Publishing {
public:
    Publishing(const std::string& filesDir, PublishResult& result) : m_filesDir(filesDir), m_result(result) {}

    void Add(const PublishedMap& map) {
        const Entry entry = EntryOfFiles(map).entry;
        m_codes.Claim(entry);
        for (const auto& [path, record] :
             {std::pair{map.iniPath, entry.ini}, std::pair{map.binPath, entry.bin}}) {
            if (Store(path, record, m_filesDir, map.name)) ++m_result.filesAdded;
            m_kept.insert(record.sha256);
        }
        entries.push_back(entry);
    }

    // Removes what an earlier run left that no map needs now: files named by a hash, and copies
    // cut short. Anything else in the folder is left alone.
    void RemoveStale() {
        std::vector<std::string> stale;
        platform::FolderListing listing(m_filesDir, "");
        for (std::string name; listing.Next(name);) {
            const bool partial = name.size() > kPartial.size() &&
                                 name.compare(name.size() - kPartial.size(), kPartial.size(), kPartial) == 0;
            const std::string hash = partial ? name.substr(0, name.size() - kPartial.size()) : name;
            if (IsSha256Text(hash) && (partial || m_kept.count(hash) == 0)) stale.push_back(name);
        }
        for (const std::string& name : stale) {
            if (platform::DeleteFileAt(platform::JoinPath(m_filesDir, name))) ++m_result.filesRemoved;
        }
    }

    std::vector<Entry> entries;

private:
    const std::string m_filesDir;
    PublishResult& m_result;
    ListedCodes m_codes;
    std::set<std::string> m_kept;
};

}  // namespace

PublishResult Publish(const std::vector<PublishedMap>& maps, const std::string& outDir,
                      const std::vector<std::string>& mirrors) {
    PublishResult result;
    for (const std::string& mirror : mirrors) {
        if (!IsBaseUrl(mirror)) {
            result.problem = mirror + " is not an http or https base URL ending in a slash";
            return result;
        }
    }
    const std::string filesDir = platform::JoinPath(outDir, kFilesFolder);
    for (const std::string& folder : {outDir, filesDir}) {
        if (!platform::MakeFolder(folder)) {
            result.problem = Failure("could not make the folder", folder);
            return result;
        }
    }
    Publishing publishing(filesDir, result);
    for (const PublishedMap& map : maps) {
        try {
            publishing.Add(map);
        } catch (const EntryRefusal& refusal) {
            result.refusals.push_back(refusal.message);
        } catch (const FileReadError& error) {
            result.refusals.push_back(map.name + ": " + error.what());
        }
    }
    const std::string index = platform::JoinPath(outDir, "index.json");
    const std::string partial = index + kPartial;
    if (!platform::FlushFolder(filesDir) ||
        !platform::WriteFileDurably(partial, IndexText(publishing.entries, mirrors)) ||
        !platform::MoveFileOver(partial, index) || !platform::FlushFolder(outDir)) {
        result.problem = Failure("could not write", index);
        return result;
    }
    result.mapCount = publishing.entries.size();
    publishing.RemoveStale();
    result.ok = true;
    return result;
}

}  // namespace map_index
