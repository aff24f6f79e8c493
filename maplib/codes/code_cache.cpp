// Reading, using and writing a map folder's code cache.
#include "maplib/codes/code_cache.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "maplib/codes/fingerprint.h"
#include "maplib/names/map_names.h"
#include "maplib/platform/file.h"
#include "maplib/platform/platform.h"

namespace codes {

namespace {

constexpr const char* kIni = map_names::kIniExtension;
constexpr const char* kBin = map_names::kBinExtension;

// The whole cache file and its write time, when it is a regular file of at most kMaxFileSize.
std::optional<std::string> ReadCacheFile(const std::string& path, std::int64_t& writeTime) {
    if (!platform::StampOf(path)) return std::nullopt;  // only a regular file is opened
    platform::File file = platform::File::OpenForRead(path, platform::File::Sharing::ReadersAndWriters);
    const std::optional<platform::FileStamp> stamp = file.IsOpen() ? platform::StampOf(file) : std::nullopt;
    if (!stamp || stamp->size > CodeCache::kMaxFileSize) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(stamp->size), '\0');
    for (std::size_t total = 0, count = 0; total < bytes.size(); total += count) {
        if (!file.Read(&bytes[total], bytes.size() - total, count) || count == 0) return std::nullopt;
    }
    writeTime = stamp->writeTime;
    return bytes;
}

// One of the map's files: its path and its stamp. The extension as given first and then in
// upper case, as the folder usually spells them, before a search of the whole folder for the name
// in another letter case (outside Windows).
std::optional<platform::FileStamp> FindMapFile(const std::string& dir, const std::string& fileBase,
                                               const char* extension, std::string& path) {
    std::string upper = extension;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const std::string& spelling : {std::string(extension), upper}) {
        path = platform::JoinPath(dir, fileBase + spelling);
        if (const std::optional<platform::FileStamp> stamp = platform::StampOf(path)) return stamp;
    }
    path = map_names::ResolveName(dir, fileBase + extension);
    return platform::StampOf(path);
}

}  // namespace

std::string CodeCache::FileName() { return std::string(".pellorin-codes-") + platform::kStampBuild; }

CodeCache::CodeCache(std::string mapDir) : m_mapDir(std::move(mapDir)) {
    std::int64_t writeTime = 0;
    const std::optional<std::string> bytes =
        ReadCacheFile(platform::JoinPath(m_mapDir, FileName()), writeTime);
    if (!bytes) return;
    std::optional<std::vector<CachedCode>> entries = ParseCodeCache(*bytes, platform::kStampBuild);
    if (!entries) {
        m_changed = true;  // written again, whole, at the next save
        return;
    }
    m_writtenAt = writeTime;
    m_entries.reserve(entries->size());
    for (CachedCode& code : *entries) {
        std::string name = code.fileBase;
        m_entries[name] = Entry{std::move(code)};
    }
}

bool CodeCache::Usable(const CachedCode& code, const platform::FileStamp& ini,
                       const platform::FileStamp& bin) const {
    if (!m_writtenAt || code.ini != ini || code.bin != bin) return false;
    const std::int64_t settled = *m_writtenAt - kSettleSeconds * platform::kStampTicksPerSecond;
    return ini.writeTime < settled && bin.writeTime < settled;
}

void CodeCache::CheckAll() {
    std::vector<Entry*> entries;
    entries.reserve(m_entries.size());
    for (auto& entry : m_entries) entries.push_back(&entry.second);
    // A stat costs mostly the walk of its path: threads overlap those walks, each on its own share.
    const std::size_t threads = std::max<std::size_t>(
        1, std::min<std::size_t>({8, std::thread::hardware_concurrency(), entries.size() / 256}));
    const auto check = [&](std::size_t first) {
        std::string iniPath, binPath;
        for (std::size_t i = first; i < entries.size(); i += threads) {
            const std::optional<platform::FileStamp> ini =
                FindMapFile(m_mapDir, entries[i]->code.fileBase, kIni, iniPath);
            const std::optional<platform::FileStamp> bin =
                FindMapFile(m_mapDir, entries[i]->code.fileBase, kBin, binPath);
            entries[i]->usable = ini && bin && Usable(entries[i]->code, *ini, *bin);
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(check, t);
    check(0);
    for (std::thread& worker : workers) worker.join();
}

platform::Sha256Digest CodeCache::Fingerprint(const std::string& fileBase) {
    const auto checked = m_entries.find(fileBase);
    if (checked != m_entries.end() && checked->second.usable) {
        checked->second.asked = true;
        return checked->second.code.fingerprint;
    }
    std::string iniPath, binPath;
    const std::optional<platform::FileStamp> ini = FindMapFile(m_mapDir, fileBase, kIni, iniPath);
    const std::optional<platform::FileStamp> bin = FindMapFile(m_mapDir, fileBase, kBin, binPath);
    const auto found = m_entries.find(fileBase);
    if (found != m_entries.end() && ini && bin && Usable(found->second.code, *ini, *bin)) {
        found->second.asked = true;
        return found->second.code.fingerprint;
    }
    const MapFingerprint fingerprint = FingerprintOfFiles(iniPath, binPath);
    ++m_hashed;
    // Asked again in this run, it is what was just read.
    m_entries[fileBase] =
        Entry{CachedCode{fileBase, fingerprint.ini, fingerprint.bin, fingerprint.digest}, true, true};
    m_changed = true;
    return fingerprint.digest;
}

void CodeCache::ForgetUnasked() {
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (entry->second.asked) {
            ++entry;
            continue;
        }
        entry = m_entries.erase(entry);
        m_changed = true;
    }
}

bool CodeCache::Save() {
    if (!m_changed) return true;
    std::vector<CachedCode> codes;
    codes.reserve(m_entries.size());
    for (const auto& entry : m_entries) codes.push_back(entry.second.code);
    const std::string path = platform::JoinPath(m_mapDir, FileName());
    const std::string temporary = path + ".new";
    // A file left by a save cut short, or planted, goes first: the temporary is made new.
    platform::DeleteFileAt(temporary);
    if (platform::ReplaceFileDurably(path, FormatCodeCache(codes, platform::kStampBuild), temporary))
        return false;
    platform::MarkHidden(path);  // best effort: a file system without the attribute still keeps codes
    m_changed = false;
    return true;
}

}  // namespace codes
