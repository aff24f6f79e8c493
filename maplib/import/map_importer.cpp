// Importing maps from archives and loose files: finding the pairs and checking their names; the
// writer puts them into the map folder.
#include "maplib/import/map_importer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "maplib/import/import_record.h"
#include "maplib/import/import_repair.h"
#include "maplib/import/map_importer_names.h"
#include "maplib/import/pair_writer.h"
#include "maplib/import/zip_file_source.h"
#include "maplib/names/map_names.h"
#include "maplib/names/messages.h"
#include "maplib/names/text_codes.h"
#include "maplib/platform/ansi_text.h"
#include "maplib/platform/file_lock.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"
#include "maplib/zip/zip_archive.h"
#include "maplib/zip/zip_text.h"

namespace {

using import_names::FileNameStart;
using import_names::IsWindowsFileName;
using import_names::PointsOutside;
using text_codes::LowerAscii;

bool EndsWithIgnoringCase(const std::string& text, const char* suffix) {
    return text_codes::EndsWithIgnoringAsciiCase(text, suffix);
}

// Hiding is judged on a file name, so the base gets the .ini extension before it is asked about.
bool ListShows(const std::string& base) { return !map_names::IsHidden(base + map_names::kIniExtension); }

// An archive taken up: open until its pairs are written.
struct OpenArchive {
    // Found pairs point at this source and at members inside this directory, so neither may move
    // or change until the pairs are written.
    ZipFileSource source;
    ZipDirectory directory;
};

// Finds the pairs of every input, in order, refusing what cannot be imported; the writer then
// writes them all as one import.
class PairFinder {
public:
    // Keeps only a reference: refusals go straight into the caller's result, which must outlive
    // the finder.
    explicit PairFinder(MapImporter::Result& result) : m_result(result) {}

    // Sorts by the ending alone, without opening anything. Whatever passes on to TakeLoose
    // therefore has at least the four characters of its extension, which the cutting there relies
    // on.
    void Take(const std::string& path) {
        if (EndsWithIgnoringCase(path, ".zip")) {
            TakeArchive(path);
        } else if (EndsWithIgnoringCase(path, ".ini") || EndsWithIgnoringCase(path, ".bin")) {
            TakeLoose(path);
        } else {
            Refuse(MapImporter::kUnknownKindText, {path});
        }
    }

    // Pairs from archives point into objects the finder owns, so the list can be used only while
    // the finder lives.
    const std::vector<FoundPair>& Pairs() const { return m_pairs; }

private:
    void Refuse(const char* text, const std::vector<std::string>& names) {
        m_result.refusals.push_back(MapImporter::Text(text, names));
    }
    // Sets fileFailed besides adding the message, which sets a failed read apart from input
    // refused by a rule.
    void RefuseUnreadable(const std::string& path, const std::string& reason) {
        m_result.fileFailed = true;
        Refuse(MapImporter::kUnreadableText, {path, reason});
    }

    // A loose .ini or .bin: its partner of the same base name in the same folder.
    void TakeLoose(const std::string& path) {
        // For "maps/e2.ini" the name starts at 5, which gives the folder "maps" and the name
        // "e2.ini". A bare file name starts at 0 and is looked for in the current folder.
        const std::size_t nameStart = FileNameStart(path);
        const std::string folder = nameStart == 0 ? "." : path.substr(0, nameStart - 1);
        const auto info = platform::StatFile(path);
        if (!info) return RefuseUnreadable(path, SystemError::Last(path).text);
        // Both names as the folder spells them, whatever case the path was given in; each folder
        // is listed once however many of its files come.
        const map_names::FolderNames& folderNames = m_folders.try_emplace(folder, folder).first->second;
        const std::string name = folderNames.Resolve(path.substr(nameStart));
        const std::string base = name.substr(0, name.size() - 4);
        const bool isIni = EndsWithIgnoringCase(name, ".ini");
        // The partner is sought through the folder's own spelling: "e2.ini" asks for "e2.bin" and
        // may find "E2.BIN". When nothing matches, the Contains check below fails and the message
        // names the partner that was expected.
        const std::string partnerName = folderNames.Resolve(base + (isIni ? ".bin" : ".ini"));
        if (!folderNames.Contains(partnerName))
            return Refuse(MapImporter::kMissingPartnerText, {path, partnerName});
        // When both files of a pair are given, the second finds the key of the first and returns
        // without a message, so the pair is taken once. The key goes in before the name checks, so
        // a refused pair is also reported once.
        if (!m_loosePairs.insert(LowerAscii(folder) + '/' + LowerAscii(base)).second) return;
        const std::string& iniName = isIni ? name : partnerName;
        const std::string& binName = isIni ? partnerName : name;
        // The map takes its name from the .ini file, even when the .bin file was the one given or
        // is spelled in another case.
        const std::string mapName = iniName.substr(0, iniName.size() - 4);
        if (!IsWindowsFileName(mapName)) return Refuse(MapImporter::kInvalidNameText, {mapName});
        if (!ListShows(mapName)) return Refuse(MapImporter::kHiddenNameText, {mapName});
        FoundPair pair{mapName, mapName, {}, {}};
        const std::string* names[2] = {&iniName, &binName};
        // Slot 0 holds the .ini file and slot 1 the .bin file, the same order as in
        // TakeArchivePair. Either file failing its look-up drops the pair whole, since it is added
        // only after the loop.
        for (std::size_t i = 0; i < 2; ++i) {
            PairFile& file = pair.files[i];
            file.name = *names[i];
            file.path = platform::JoinPath(folder, *names[i]);
            const auto fileInfo = platform::StatFile(file.path);
            if (!fileInfo) return RefuseUnreadable(file.path, SystemError::Last(file.path).text);
            file.size = fileInfo->size;
        }
        m_pairs.push_back(std::move(pair));
    }

    struct ArchivePair {
        const ZipMember* ini = nullptr;
        const ZipMember* bin = nullptr;
        bool ambiguous = false;           // more than one .ini or .bin of this name in its folder
        std::optional<std::string> name;  // the base name in the ANSI code page, when it converts
        std::string shownName;            // for messages
    };

    void TakeArchive(const std::string& path) {
        // Looked up first so that a missing file is reported with the system's own reason; a
        // failed Open below has only a general text.
        if (!platform::FileExists(path)) {
            return RefuseUnreadable(path, SystemError::Last(path).text);
        }
        // Held on the heap because the found pairs keep the addresses of its source and members.
        // Moving the pointer into m_archives later leaves those addresses as they are.
        auto archive = std::make_unique<OpenArchive>();
        if (!archive->source.Open(path)) return RefuseUnreadable(path, "it could not be opened");
        archive->directory = ReadZipDirectory(archive->source);
        if (!archive->directory.ok)
            return Refuse(MapImporter::kBrokenArchiveText, {path, archive->directory.problem});

        const std::vector<ArchivePair> pairs = FindPairs(archive->directory);
        if (pairs.empty()) return Refuse(MapImporter::kNoPairText, {path});
        // Counts how many pairs of this archive would land under one name, as folders are dropped
        // on import. "a/e2" and "b/E2" are separate pairs, yet both count for the same folded
        // name, giving 2, and both are refused.
        std::map<std::string, int> landings;
        for (const ArchivePair& pair : pairs) {
            // A name that did not convert cannot land anywhere; TakeArchivePair refuses it with
            // its own message.
            if (!pair.name) continue;
            ++landings[map_names::Folded(*pair.name)];
        }
        // Needs a second pass: the counts must be complete before the first pair is judged, or the
        // first of two like-named maps would get through.
        for (const ArchivePair& pair : pairs) {
            const bool sameName =
                pair.ambiguous || (pair.name && landings[map_names::Folded(*pair.name)] > 1);
            TakeArchivePair(archive->source, path, pair, sameName);
        }
        // Kept even when every pair was refused; for the others this ownership is what keeps their
        // source and members valid.
        m_archives.push_back(std::move(archive));
    }

    // Pairs in the order of their first member, matched by folder and base name without regard to case.
    static std::vector<ArchivePair> FindPairs(const ZipDirectory& directory) {
        std::vector<ArchivePair> pairs;
        std::map<std::string, std::size_t> byKey;
        for (const ZipMember& member : directory.members) {
            if (member.IsFolder()) continue;
            const bool isIni = EndsWithIgnoringCase(member.name, ".ini");
            if (!isIni && !EndsWithIgnoringCase(member.name, ".bin")) continue;
            // The key keeps the folder but drops the extension, the case and the kind of slash:
            // "Maps\E2.INI" and "maps/e2.bin" both give "maps/e2" and so meet in one pair.
            std::string key = LowerAscii(member.name.substr(0, member.name.size() - 4));
            std::replace(key.begin(), key.end(), '\\', '/');
            // A new key stores the index its pair is about to get; a known key gives back the
            // stored one. For e1.ini, e2.ini, e1.bin the indices are 0, 1 and 0 again.
            const auto [found, added] = byKey.emplace(key, pairs.size());
            if (added) pairs.emplace_back();
            ArchivePair& pair = pairs[found->second];
            // A reference to the pointer itself, so that setting slot below fills the pair.
            const ZipMember*& slot = isIni ? pair.ini : pair.bin;
            if (slot) {
                // The first member stays in the slot, and the mark makes TakeArchive refuse the
                // pair rather than choose between the two.
                pair.ambiguous = true;
            } else {
                slot = &member;
            }
        }
        // Drops the halves and keeps the order of the rest. The indices in byKey no longer fit
        // after this, so the map must not be used below.
        pairs.erase(
            std::remove_if(pairs.begin(), pairs.end(), [](const ArchivePair& p) { return !p.ini || !p.bin; }),
            pairs.end());
        for (ArchivePair& pair : pairs) {
            const std::string& raw = pair.ini->name;
            // For "maps/e2.ini" the name starts at 5 and the length is 11 - 4 - 5 = 2, which
            // leaves "e2".
            const std::string rawBase = raw.substr(FileNameStart(raw), raw.size() - 4 - FileNameStart(raw));
            const auto decoded = zip_text::Decode(rawBase, pair.ini->utf8);
            // The name stays unset when the bytes cannot be decoded or the text does not fit the
            // code page; shownName is filled either way, so that a refusal can still name the map.
            if (decoded) pair.name = platform::ToAnsi(*decoded);
            pair.shownName = decoded ? platform::ToAnsiForDisplay(*decoded) : rawBase;
            // A member called just ".ini" has an empty base, so the message shows its member name
            // instead.
            if (pair.shownName.empty()) pair.shownName = ShownMemberName(*pair.ini);
        }
        return pairs;
    }

    // What the directory tells is checked here, before any question; damage shows while writing.
    void TakeArchivePair(ZipSource& source, const std::string& archive, const ArchivePair& pair,
                         bool sameName) {
        const std::string& shown = pair.shownName;
        // Comes before the checks of the base name, which no longer shows the folder: "../e2.ini"
        // has the harmless-looking base "e2".
        for (const ZipMember* member : {pair.ini, pair.bin}) {
            if (PointsOutside(member->name)) {
                return Refuse(MapImporter::kOutsidePathText, {shown, archive, ShownMemberName(*member)});
            }
        }
        // Must come before the name is read below, as it may be unset.
        if (!pair.name) return Refuse(MapImporter::kNotAnsiNameText, {shown});
        const std::string& name = *pair.name;
        if (!IsWindowsFileName(name)) return Refuse(MapImporter::kInvalidNameText, {shown});
        if (!ListShows(name)) return Refuse(MapImporter::kHiddenNameText, {shown});
        // Asked after the name checks, so that a map with an unusable name is told that reason
        // first.
        if (sameName) return Refuse(MapImporter::kSameNameText, {shown, archive});
        // The limit is for both files together. Subtracting instead of adding keeps huge sizes
        // from wrapping round: with an .ini of 1 GiB the .bin may have 3 GiB. The first test keeps
        // the subtraction from going below zero.
        if (pair.ini->size > MapImporter::kPairSizeLimit ||
            pair.bin->size > MapImporter::kPairSizeLimit - pair.ini->size) {
            return Refuse(MapImporter::kTooLargeText, {shown, archive});
        }
        FoundPair found{name, shown, archive, {}};
        const ZipMember* members[2] = {pair.ini, pair.bin};
        for (std::size_t i = 0; i < 2; ++i) {
            const ZipMember& member = *members[i];
            if (const auto refused = RefuseZipMember(member, MapImporter::kPairSizeLimit)) {
                return m_result.refusals.push_back(ExtractionRefusal(*refused, found, member));
            }
            // Both files take the base name of the .ini member, but each keeps its own extension
            // as spelled: base "e2" with a member "E2.BIN" lands as "e2.BIN". The path stays
            // empty, as the contents come from the source and member.
            found.files[i] = {
                name + member.name.substr(member.name.size() - 4), {}, &source, &member, member.size};
        }
        m_pairs.push_back(std::move(found));
    }

    MapImporter::Result& m_result;
    std::vector<FoundPair> m_pairs;
    std::vector<std::unique_ptr<OpenArchive>> m_archives;
    std::map<std::string, map_names::FolderNames> m_folders;  // loose files' folders, listed once each
    std::set<std::string> m_loosePairs;  // folder and base name of the loose pairs taken up
};

}  // namespace

// Fills in one pass and does not look again at what it put in, so a file name that itself contains
// "%1" stays as it is. A placeholder without a name, such as %3 with two names, is copied
// unchanged.
std::string MapImporter::Text(const char* text, const std::vector<std::string>& names) {
    std::string filled;
    for (const char* c = text; *c; ++c) {
        // A % at the very end is followed by the closing zero, which fails the digit test, so
        // nothing beyond the text is read.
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
        result.refusals.push_back(kNoMapsText);
        return result;
    }
    // Declared before the finder and the writer, so it lives until both are done.
    platform::FileLock lock;
    std::optional<SystemError> unwritable;  // why nothing can be written: every pair says so
    switch (lock.Acquire(platform::JoinPath(mapDir, MapImporter::kLockFileName), kBusyWaitMs)) {
    // The repair comes before any input is looked at, so that the new import does not start among
    // the leftovers of the last one. An error here means that nothing is written below.
    case platform::FileLock::Result::Acquired: unwritable = RepairImport(mapDir); break;
    case platform::FileLock::Result::Busy:
        result.busy = true;
        result.refusals.push_back(kBusyText);
        return result;
    // Does not return: the inputs are still searched, so that each one gets its own refusals and
    // each pair found is named as not written.
    case platform::FileLock::Result::Failed: unwritable = lock.Error(); break;
    }
    PairFinder finder(result);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (progress) progress(i, paths.size(), paths[i]);
        finder.Take(paths[i]);
    }
    if (unwritable) {
        result.fileFailed = !finder.Pairs().empty();
        for (const FoundPair& pair : finder.Pairs()) {
            result.refusals.push_back(Text(kWriteFailedText, {pair.base, unwritable->text}));
        }
        return result;
    }
    // All pairs go to the writer in one call, while the finder still holds the open archives they
    // read from.
    PairWriter(mapDir, askReplace, result).Write(finder.Pairs());
    return result;
}

MapImporter::RepairResult MapImporter::Repair(const std::string& mapDir) {
    // A look without the lock, so that the usual case of no record neither takes the lock nor
    // waits.
    if (mapDir.empty() || !import_files::HasRecord(mapDir)) return RepairResult::NothingToDo;
    platform::FileLock lock;
    switch (lock.Acquire(platform::JoinPath(mapDir, MapImporter::kLockFileName), 0)) {
    case platform::FileLock::Result::Acquired: break;
    case platform::FileLock::Result::Busy: return RepairResult::Busy;
    case platform::FileLock::Result::Failed: return RepairResult::Failed;
    }
    // Asked again under the lock, as the first look may have seen the record of an import that was
    // still running.
    if (!import_files::HasRecord(mapDir)) return RepairResult::NothingToDo;  // the holder finished meanwhile
    // RepairImport gives back an error or nothing, so a value here means failure.
    return RepairImport(mapDir) ? RepairResult::Failed : RepairResult::Repaired;
}
