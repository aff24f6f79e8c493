// Importing maps from archives and loose files: finding the pairs, checking their names, and
// writing each pair under temporary names before moving it into place.
#include "maplib/map_importer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <set>

#include "maplib/map_catalog.h"
#include "maplib/map_importer_files.h"
#include "maplib/platform.h"
#include "maplib/system_error.h"
#include "maplib/zip_archive.h"
#include "maplib/zip_text.h"

namespace {

const char kTemporarySuffix[] = ".pellorin-import";
const char kBackupSuffix[] = ".pellorin-kept";
const char kHiddenPrefix[] = "e1l1";

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return LowerAscii(c); });
    return text;
}

bool EndsWithIgnoringCase(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    return text.size() >= tail.size() && LowerAscii(text.substr(text.size() - tail.size())) == tail;
}

// Where the file name part of a path begins: after its last slash or backslash.
std::size_t FileNameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// Names Windows refuses as file names: devices (also with an extension), a trailing dot or space,
// and characters it does not allow.
bool IsWindowsFileName(const std::string& base) {
    if (base.empty() || base.back() == '.' || base.back() == ' ') return false;
    for (const char c : base) {
        if (static_cast<unsigned char>(c) < 0x20 || std::string("<>:\"/\\|?*").find(c) != std::string::npos) {
            return false;
        }
    }
    std::string device = LowerAscii(base.substr(0, base.find('.')));
    device.erase(device.find_last_not_of(' ') + 1);
    if (device == "con" || device == "prn" || device == "aux" || device == "nul" || device == "conin$" ||
        device == "conout$") {
        return false;
    }
    // COM0 to COM9 and LPT0 to LPT9, and with the superscript digits 1, 2 and 3 of the ANSI code page.
    const std::string digits = "0123456789\xB9\xB2\xB3";
    return !(device.size() == 4 && (device.compare(0, 3, "com") == 0 || device.compare(0, 3, "lpt") == 0) &&
             digits.find(device[3]) != std::string::npos);
}

// Whether the list shows a map of this base name: it leaves out entries beginning with e1l1.
bool ListShows(const std::string& base) {
    return MapCatalog::BaseName(base + ".ini").compare(0, sizeof kHiddenPrefix - 1, kHiddenPrefix) != 0;
}

// A member path that would leave the folder it is unpacked into: absolute, a drive, or "..".
bool PointsOutside(const std::string& path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    if (path.size() >= 2 && path[1] == ':') return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find_first_of("/\\", start);
        if (path.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// Whether the file holds exactly these bytes, or the same bytes as another file.
class FileComparison {
public:
    static bool HasBytes(const std::string& path, const std::string& bytes) {
        std::ifstream in(path, std::ios::binary);
        std::string block(1 << 16, '\0');
        std::size_t done = 0;
        while (in) {
            in.read(&block[0], static_cast<std::streamsize>(block.size()));
            const std::size_t count = static_cast<std::size_t>(in.gcount());
            if (count > bytes.size() - done || bytes.compare(done, count, block, 0, count) != 0) return false;
            done += count;
        }
        return in.eof() && done == bytes.size();
    }
    static bool SameBytes(const std::string& a, const std::string& b) {
        std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
        std::string blockA(1 << 16, '\0'), blockB(1 << 16, '\0');
        while (first && second) {
            first.read(&blockA[0], static_cast<std::streamsize>(blockA.size()));
            second.read(&blockB[0], static_cast<std::streamsize>(blockB.size()));
            if (first.gcount() != second.gcount() ||
                blockA.compare(0, static_cast<std::size_t>(first.gcount()), blockB, 0,
                               static_cast<std::size_t>(second.gcount())) != 0) {
                return false;
            }
        }
        return first.eof() && second.eof();
    }
};

// The new contents of one file of a pair: bytes taken from an archive, or a file to copy.
struct Contents {
    std::string bytes;
    std::string sourcePath;  // set for a loose file

    bool SameAs(const std::string& path) const {
        return sourcePath.empty() ? FileComparison::HasBytes(path, bytes)
                                  : FileComparison::SameBytes(sourcePath, path);
    }
    bool WriteTo(const std::string& path) const {
        return sourcePath.empty() ? import_files::WriteFile(path, bytes)
                                  : platform::CopyFileDurably(sourcePath, path);
    }
};

struct PairFile {
    std::string name;  // the file name it takes in MapDir
    Contents contents;
};

// The names in the map folder, read once rather than once per file, matched as the platform's
// ResolveName matches them: the exact name first, else one that differs only in case.
class FolderNames {
public:
    explicit FolderNames(const std::string& dir) {
        platform::FolderListing listing(dir, "");
        for (std::string name; listing.Next(name);) {
            if (name != "." && name != "..") Add(name);
        }
    }
    void Add(const std::string& name) {
        m_exact.insert(name);
        m_folded.emplace(Folded(name), name);
    }
    // The existing entry's name, or name itself when no entry matches.
    std::string Resolve(const std::string& name) const {
        if (m_exact.count(name)) return name;
        const auto found = m_folded.find(Folded(name));
        return found == m_folded.end() ? name : found->second;
    }
    bool Contains(const std::string& name) const { return m_exact.count(name) != 0; }

private:
    static std::string Folded(std::string name) {
        platform::LowerCase(name);
        return name;
    }

    std::set<std::string> m_exact;
    std::map<std::string, std::string> m_folded;
};

// Removes the temporary files of one pair, but those moved into place or to be kept.
class TemporaryFiles {
public:
    TemporaryFiles() = default;
    ~TemporaryFiles() { RemoveAll(); }
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    void Add(const std::string& path) { m_paths.insert(path); }
    void Keep(const std::string& path) { m_paths.erase(path); }
    void RemoveAll() {
        for (const std::string& path : m_paths) platform::DeleteFileAt(path);
        m_paths.clear();
    }

private:
    std::set<std::string> m_paths;
};

class Importer {
public:
    Importer(const std::string& mapDir, const MapImporter::ReplaceQuestion& askReplace,
             MapImporter::Result& result)
        : m_mapDir(mapDir), m_askReplace(askReplace), m_result(result), m_folderNames(mapDir) {}

    void ImportPath(const std::string& path) {
        if (EndsWithIgnoringCase(path, ".zip")) {
            ImportArchive(path);
        } else if (EndsWithIgnoringCase(path, ".ini") || EndsWithIgnoringCase(path, ".bin")) {
            ImportLoose(path);
        } else {
            Refuse(MapImporter::kUnknownKindText, {path});
        }
    }

private:
    void Refuse(const char* text, const std::vector<std::string>& names) {
        m_result.refusals.push_back(MapImporter::Text(text, names));
    }

    // A pair whose new files are written under temporary names beside their targets.
    struct StagedPair {
        std::string base;
        std::string iniName, binName;  // as they are or will be in the map folder
        std::string iniTarget, binTarget;
        std::string iniTemporary, binTemporary;
        std::string binBackup;  // a copy of the earlier bin file, when there was one
        bool binExists = false;
    };

    // Decides what becomes of the pair (left alone when the same, kept on No) and writes its new
    // files under temporary names; PlaceStaged moves them into place.
    void StagePair(const std::string& base, const PairFile& ini, const PairFile& bin) {
        StagedPair staged;
        staged.base = base;
        const std::string iniName = m_folderNames.Resolve(ini.name);
        const std::string binName = m_folderNames.Resolve(bin.name);
        staged.iniTarget = platform::JoinPath(m_mapDir, iniName);
        staged.binTarget = platform::JoinPath(m_mapDir, binName);
        staged.iniName = iniName;
        staged.binName = binName;
        const bool iniExists = m_folderNames.Contains(iniName);
        staged.binExists = m_folderNames.Contains(binName);
        if (iniExists || staged.binExists) {
            if (iniExists && staged.binExists && ini.contents.SameAs(staged.iniTarget) &&
                bin.contents.SameAs(staged.binTarget)) {
                m_result.importedBases.push_back(base);
                return;
            }
            if (!m_askReplace || !m_askReplace(base)) {
                m_result.keptBases.push_back(base);
                return;
            }
            for (const auto& [exists, target] :
                 {std::pair{iniExists, staged.iniTarget}, {staged.binExists, staged.binTarget}}) {
                if (exists && !platform::CanDelete(target)) return WriteFailed(base, LastSystemError());
            }
        }
        staged.binTemporary = staged.binTarget + kTemporarySuffix;
        staged.iniTemporary = staged.iniTarget + kTemporarySuffix;
        for (const auto& [file, path] : {std::pair{&bin, staged.binTemporary}, {&ini, staged.iniTemporary}}) {
            m_temporary.Add(path);
            if (!file->contents.WriteTo(path)) return WriteFailed(base, LastSystemError());
        }
        if (staged.binExists) {
            staged.binBackup = staged.binTarget + kBackupSuffix;
            m_temporary.Add(staged.binBackup);
            if (!platform::CopyFileDurably(staged.binTarget, staged.binBackup)) {
                return WriteFailed(base, LastSystemError());
            }
        }
        m_result.importedBases.push_back(base);
        m_staged.push_back(std::move(staged));
    }

    // Flushes the staged files, then moves each pair into place: the bin file first, then the ini
    // file. The list shows a map by its ini file, so a new pair shows only once both files are
    // there; an earlier bin file is put back when the ini file cannot be placed, so the folder
    // always holds whole pairs. Flushing all files before moving any costs far less than a flush
    // after each file.
    void PlaceStaged() {
        std::vector<std::string> placed;
        for (const StagedPair& staged : m_staged) {
            if (!import_files::FlushFile(staged.binTemporary) ||
                !import_files::FlushFile(staged.iniTemporary) ||
                !platform::MoveFileOver(staged.binTemporary, staged.binTarget)) {
                Unstage(staged.base, LastSystemError());
                continue;
            }
            m_temporary.Keep(staged.binTemporary);
            if (!platform::MoveFileOver(staged.iniTemporary, staged.iniTarget)) {
                const unsigned long error = LastSystemError();
                // Best effort; when the earlier bin file cannot be put back, its copy stays beside it.
                if (staged.binExists) {
                    platform::MoveFileOver(staged.binBackup, staged.binTarget);
                    m_temporary.Keep(staged.binBackup);
                } else {
                    platform::DeleteFileAt(staged.binTarget);
                }
                Unstage(staged.base, error);
                continue;
            }
            m_temporary.Keep(staged.iniTemporary);
            m_folderNames.Add(staged.iniName);
            m_folderNames.Add(staged.binName);
            placed.push_back(staged.base);
        }
        if (!placed.empty() && !platform::FlushFolder(m_mapDir)) {
            const unsigned long error = LastSystemError();
            for (const std::string& base : placed) Unstage(base, error);
        }
        m_staged.clear();
        m_temporary.RemoveAll();
    }

    // Takes back a staged pair that could not be placed: not imported after all.
    void Unstage(const std::string& base, unsigned long error) {
        auto& imported = m_result.importedBases;
        const auto last = std::find(imported.rbegin(), imported.rend(), base);
        if (last != imported.rend()) imported.erase(std::next(last).base());
        WriteFailed(base, error);
    }

    void WriteFailed(const std::string& base, unsigned long error) {
        Refuse(MapImporter::kWriteFailedText, {base, SystemErrorText(error)});
    }

    // A loose .ini or .bin: its partner of the same base name in the same folder.
    void ImportLoose(const std::string& path) {
        const std::size_t nameStart = FileNameStart(path);
        const std::string folder = nameStart == 0 ? "." : path.substr(0, nameStart - 1);
        if (!platform::FileExists(path)) {
            return Refuse(MapImporter::kUnreadableText, {path, SystemErrorText(LastSystemError())});
        }
        // Both names as the folder spells them, whatever case the path was given in.
        const FolderNames folderNames(folder);
        const std::string name = folderNames.Resolve(path.substr(nameStart));
        const std::string base = name.substr(0, name.size() - 4);
        const bool isIni = EndsWithIgnoringCase(name, ".ini");
        const std::string partnerName = folderNames.Resolve(base + (isIni ? ".bin" : ".ini"));
        if (!folderNames.Contains(partnerName))
            return Refuse(MapImporter::kMissingPartnerText, {path, partnerName});
        const std::string key = LowerAscii(folder) + '/' + LowerAscii(base);
        if (std::find(m_loosePairs.begin(), m_loosePairs.end(), key) != m_loosePairs.end()) return;
        m_loosePairs.push_back(key);
        const std::string& iniName = isIni ? name : partnerName;
        const std::string& binName = isIni ? partnerName : name;
        const std::string mapName = iniName.substr(0, iniName.size() - 4);
        if (!IsWindowsFileName(mapName)) return Refuse(MapImporter::kInvalidNameText, {mapName});
        if (!ListShows(mapName)) return Refuse(MapImporter::kHiddenNameText, {mapName});
        StagePair(mapName, {iniName, {{}, platform::JoinPath(folder, iniName)}},
                  {binName, {{}, platform::JoinPath(folder, binName)}});
        PlaceStaged();
    }

    struct ArchivePair {
        const ZipMember* ini = nullptr;
        const ZipMember* bin = nullptr;
        bool ambiguous = false;           // more than one .ini or .bin of this name in its folder
        std::optional<std::string> name;  // the base name in the ANSI code page, when it converts
        std::string shownName;            // for messages
    };

    void ImportArchive(const std::string& path) {
        ZipFileSource source;
        if (!platform::FileExists(path)) {
            return Refuse(MapImporter::kUnreadableText, {path, SystemErrorText(LastSystemError())});
        }
        if (!source.Open(path)) return Refuse(MapImporter::kUnreadableText, {path, "it could not be opened"});
        const ZipDirectory directory = ReadZipDirectory(source);
        if (!directory.ok) return Refuse(MapImporter::kBrokenArchiveText, {path, directory.problem});

        std::vector<ArchivePair> pairs = FindPairs(directory);
        if (pairs.empty()) return Refuse(MapImporter::kNoPairText, {path});
        std::map<std::string, int> landings;
        for (const ArchivePair& pair : pairs) {
            if (!pair.name) continue;
            std::string key = *pair.name;
            platform::LowerCase(key);
            ++landings[key];
        }
        for (const ArchivePair& pair : pairs) {
            std::string key = pair.name.value_or("");
            platform::LowerCase(key);
            const bool sameName = pair.ambiguous || (pair.name && landings[key] > 1);
            ImportArchivePair(source, path, pair, sameName);
        }
        PlaceStaged();
    }

    // Pairs in the order of their first member, matched by folder and base name without regard to case.
    static std::vector<ArchivePair> FindPairs(const ZipDirectory& directory) {
        std::vector<ArchivePair> pairs;
        std::map<std::string, std::size_t> byKey;
        for (const ZipMember& member : directory.members) {
            if (member.IsFolder()) continue;
            const bool isIni = EndsWithIgnoringCase(member.name, ".ini");
            if (!isIni && !EndsWithIgnoringCase(member.name, ".bin")) continue;
            std::string key = LowerAscii(member.name.substr(0, member.name.size() - 4));
            std::replace(key.begin(), key.end(), '\\', '/');
            const auto [found, added] = byKey.emplace(key, pairs.size());
            if (added) pairs.emplace_back();
            ArchivePair& pair = pairs[found->second];
            const ZipMember*& slot = isIni ? pair.ini : pair.bin;
            if (slot) {
                pair.ambiguous = true;
            } else {
                slot = &member;
            }
        }
        pairs.erase(
            std::remove_if(pairs.begin(), pairs.end(), [](const ArchivePair& p) { return !p.ini || !p.bin; }),
            pairs.end());
        for (ArchivePair& pair : pairs) {
            const std::string& raw = pair.ini->name;
            const std::string rawBase = raw.substr(FileNameStart(raw), raw.size() - 4 - FileNameStart(raw));
            const auto decoded = zip_text::Decode(rawBase, pair.ini->utf8);
            if (decoded) pair.name = zip_text::ToAnsi(*decoded);
            pair.shownName = decoded ? zip_text::ToAnsiForDisplay(*decoded) : rawBase;
            if (pair.shownName.empty()) pair.shownName = ShownMemberName(*pair.ini);
        }
        return pairs;
    }

    static std::string ShownMemberName(const ZipMember& member) {
        const auto decoded = zip_text::Decode(member.name, member.utf8);
        return decoded ? zip_text::ToAnsiForDisplay(*decoded) : member.name;
    }

    void ImportArchivePair(ZipSource& source, const std::string& archive, const ArchivePair& pair,
                           bool sameName) {
        const std::string& shown = pair.shownName;
        for (const ZipMember* member : {pair.ini, pair.bin}) {
            if (PointsOutside(member->name)) {
                return Refuse(MapImporter::kOutsidePathText, {shown, archive, ShownMemberName(*member)});
            }
        }
        if (!pair.name) return Refuse(MapImporter::kNotAnsiNameText, {shown});
        const std::string& name = *pair.name;
        if (!IsWindowsFileName(name)) return Refuse(MapImporter::kInvalidNameText, {shown});
        if (!ListShows(name)) return Refuse(MapImporter::kHiddenNameText, {shown});
        if (sameName) return Refuse(MapImporter::kSameNameText, {shown, archive});
        if (pair.ini->size > MapImporter::kPairSizeLimit ||
            pair.bin->size > MapImporter::kPairSizeLimit - pair.ini->size) {
            return Refuse(MapImporter::kTooLargeText, {shown, archive});
        }
        PairFile files[2];
        const ZipMember* members[2] = {pair.ini, pair.bin};
        for (int i = 0; i < 2; ++i) {
            const ZipMember& member = *members[i];
            const std::string memberName = ShownMemberName(member);
            ZipExtraction extraction;
            try {
                extraction = ExtractZipMember(source, member, MapImporter::kPairSizeLimit);
            } catch (const std::bad_alloc&) {
                return Refuse(MapImporter::kTooLargeText, {shown, archive});
            }
            switch (extraction.status) {
            case ZipExtraction::Extracted: break;
            case ZipExtraction::Encrypted:
                return Refuse(MapImporter::kEncryptedText, {shown, memberName, archive});
            case ZipExtraction::UnsupportedMethod:
                return Refuse(MapImporter::kUnsupportedMethodText,
                              {shown, memberName, archive, extraction.problem});
            case ZipExtraction::Link: return Refuse(MapImporter::kLinkText, {shown, memberName, archive});
            case ZipExtraction::TooLarge: return Refuse(MapImporter::kTooLargeText, {shown, archive});
            case ZipExtraction::Damaged:
                return Refuse(MapImporter::kDamagedMemberText,
                              {shown, memberName, archive, extraction.problem});
            }
            files[i].name = name + member.name.substr(member.name.size() - 4);
            files[i].contents.bytes = std::move(extraction.bytes);
        }
        StagePair(name, files[0], files[1]);
    }

    const std::string& m_mapDir;
    const MapImporter::ReplaceQuestion& m_askReplace;
    MapImporter::Result& m_result;
    FolderNames m_folderNames;
    std::vector<std::string> m_loosePairs;  // folder and base name of the loose pairs taken up
    std::vector<StagedPair> m_staged;       // the pairs of the current input file, not yet placed
    TemporaryFiles m_temporary;
};

}  // namespace

std::string MapImporter::Text(const char* text, const std::vector<std::string>& names) {
    std::string filled;
    for (const char* c = text; *c; ++c) {
        if (c[0] == '%' && c[1] >= '1' && c[1] <= '9' &&
            static_cast<std::size_t>(c[1] - '1') < names.size()) {
            filled += names[static_cast<std::size_t>(c[1] - '1')];
            ++c;
        } else {
            filled += *c;
        }
    }
    return filled;
}

MapImporter::Result MapImporter::Import(const std::vector<std::string>& paths, const std::string& mapDir,
                                        const ReplaceQuestion& askReplace, const Progress& progress) {
    Result result;
    if (mapDir.empty()) {
        result.refusals.push_back(kNoMapDirText);
        return result;
    }
    Importer importer(mapDir, askReplace, result);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (progress) progress(i, paths.size(), paths[i]);
        importer.ImportPath(paths[i]);
    }
    return result;
}
