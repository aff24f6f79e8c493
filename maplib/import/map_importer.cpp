// Importing maps from archives and loose files: finding the pairs and checking their names; the
// writer puts them into the map folder.
#include "maplib/import/map_importer.h"

#include <algorithm>
#include <map>
#include <new>
#include <optional>

#include "maplib/map_dir_message.h"
#include "maplib/import/map_importer_names.h"
#include "maplib/import/map_importer_writer.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"
#include "maplib/zip/zip_archive.h"
#include "maplib/zip/zip_text.h"

namespace {

using import_names::EndsWithIgnoringCase;
using import_names::FileNameStart;
using import_names::IsWindowsFileName;
using import_names::ListShows;
using import_names::LowerAscii;
using import_names::PointsOutside;

class Importer {
public:
    Importer(const std::string& mapDir, const MapImporter::ReplaceQuestion& askReplace,
             MapImporter::Result& result)
        : m_result(result), m_writer(mapDir, askReplace, result) {}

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
        m_writer.Stage(mapName, {iniName, {}, platform::JoinPath(folder, iniName)},
                       {binName, {}, platform::JoinPath(folder, binName)});
        m_writer.PlaceStaged();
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
        m_writer.PlaceStaged();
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
                return Refuse(MapImporter::kNoMemoryText, {shown, archive});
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
            files[i].bytes = std::move(extraction.bytes);
        }
        m_writer.Stage(name, files[0], files[1]);
    }

    MapImporter::Result& m_result;
    MapPairWriter m_writer;
    std::vector<std::string> m_loosePairs;  // folder and base name of the loose pairs taken up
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
        result.refusals.push_back(kNoMapsText);
        return result;
    }
    Importer importer(mapDir, askReplace, result);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (progress) progress(i, paths.size(), paths[i]);
        importer.ImportPath(paths[i]);
    }
    return result;
}
