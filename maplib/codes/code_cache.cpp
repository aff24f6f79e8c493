// Reading, using and writing a map folder's code cache.
#include "maplib/codes/code_cache.h"

#include <vector>

#include "maplib/codes/fingerprint.h"
#include "maplib/names/map_names.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"

namespace codes {

namespace {

constexpr char kIni[] = ".ini";
constexpr char kBin[] = ".bin";

// The whole cache file and its write time, when it is a regular file of at most kMaxFileSize.
std::optional<std::string> ReadCacheFile(const std::string& path, std::int64_t& writeTime) {
    platform::FileReader file;
    if (!file.Open(path) || file.Stamp().size > CodeCache::kMaxFileSize) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(file.Stamp().size), '\0');
    std::size_t total = 0;
    try {
        while (total < bytes.size()) {
            const std::size_t count = file.Read(&bytes[total], bytes.size() - total);
            if (count == 0) return std::nullopt;
            total += count;
        }
    } catch (const FileReadError&) {
        return std::nullopt;
    }
    writeTime = file.Stamp().writeTime;
    return bytes;
}

// The path of one of the map's files; the exact name first, as the folder usually lists it.
std::string MapFilePath(const std::string& dir, const std::string& fileBase, const char* extension) {
    return map_names::ResolveName(dir, fileBase + extension);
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

platform::Sha256Digest CodeCache::Fingerprint(const std::string& fileBase) {
    const std::string iniPath = MapFilePath(m_mapDir, fileBase, kIni);
    const std::string binPath = MapFilePath(m_mapDir, fileBase, kBin);
    const auto found = m_entries.find(fileBase);
    if (found != m_entries.end()) {
        const std::optional<platform::FileStamp> ini = platform::StampOf(iniPath);
        const std::optional<platform::FileStamp> bin = ini ? platform::StampOf(binPath) : std::nullopt;
        if (ini && bin && Usable(found->second.code, *ini, *bin)) {
            found->second.asked = true;
            return found->second.code.fingerprint;
        }
    }
    const MapFingerprint fingerprint = FingerprintOfFiles(iniPath, binPath);
    ++m_hashed;
    m_entries[fileBase] =
        Entry{CachedCode{fileBase, fingerprint.ini, fingerprint.bin, fingerprint.digest}, true};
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
    // A file left by a save cut short, or planted, goes first; the new one is made, never opened.
    platform::DeleteFileAt(temporary);
    if (!platform::WriteFileDurably(temporary, FormatCodeCache(codes, platform::kStampBuild),
                                    platform::WriteTarget::NewOnly))
        return false;
    if (!platform::MarkHidden(temporary) || !platform::MoveFileOver(temporary, path)) {
        platform::DeleteFileAt(temporary);
        return false;
    }
    m_changed = false;
    return true;
}

}  // namespace codes
