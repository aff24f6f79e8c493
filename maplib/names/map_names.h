// The names of maps: a pair's file base name, its entry text in the list ("base  :  title") and
// its title; the rule that leaves some out of the list; the one case fold that names compare
// with; and finding a name among others as the file system finds it.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "maplib/platform/sha256.h"

// Display text of one map: lower-case base name, then "  :  " and the title when there is one.
using MapEntry = std::string;

namespace map_names {

inline constexpr char kTitleSeparator[] = "  :  ";
inline constexpr char kIniExtension[] = ".ini";
inline constexpr char kBinExtension[] = ".bin";

// The text as the system lower-cases names (its 8-bit code page on Windows, A to Z elsewhere).
std::string Folded(std::string name);

// The file base name of a pair's file: its name without the four characters of the extension.
std::string FileBaseOf(const std::string& fileName);
// The base name the list shows for a file: its first 15 characters, up to a dot after the first
// character, folded.
std::string ListedBase(const std::string& fileName);
// The entry text of a map file: its listed base name, then the separator and the title, if any.
MapEntry EntryOf(const std::string& fileName, const std::optional<std::string>& title);
// The file base name an entry text stands for: the text before its title, or all of it.
std::string BaseOfEntry(const MapEntry& entry);
// Whether the list leaves out the map of this file: its listed base name begins with e1l1.
bool IsHidden(const std::string& fileName);

// The positions of the names equal to wanted; when none is, those equal to it once folded.
std::vector<std::size_t> FindByName(const std::vector<std::string>& names, const std::string& wanted);

// The .ini file whose file base name is exactly fileBase, as the folder spells it, found without
// listing the folder: what a listing would give the only map of that base name. Nothing when there
// is none, or when more than one file could carry the base name (its extension spelled in other
// letter cases, or a file system that ignores case outside Windows), which only a listing tells.
std::optional<std::string> IniFileOfBase(const std::string& dir, const std::string& fileBase);

// The positions, among count maps, of those whose fingerprint has the code (in codes::CodeOf's
// form); each fingerprint is asked of fingerprintOf, which gives nothing for a map that has none.
std::vector<std::size_t> FindByCode(
    std::size_t count, const std::function<std::optional<platform::Sha256Digest>(std::size_t)>& fingerprintOf,
    const std::string& code);

// The path of the entry in dir named name: on Windows, whose file systems compare names without
// regard to case, the name as it is; elsewhere the entry of exactly that name, else the first
// that matches once folded, else the name as it is.
std::string ResolveName(const std::string& dir, const std::string& name);

// The names in a folder, read once rather than once per file, matched as ResolveName matches
// them: the exact name first, else one that differs only in case. Either every name of the folder
// (a folder of downloads), or only those that match one of wanted once folded (the map folder,
// whose size is the player's): memory then grows with the names asked for, not with the folder.
class FolderNames {
public:
    explicit FolderNames(const std::string& dir);
    FolderNames(const std::string& dir, const std::vector<std::string>& wanted);
    void Add(const std::string& name);
    // The existing entry's name, or name itself when no entry matches.
    std::string Resolve(const std::string& name) const;
    bool Contains(const std::string& name) const { return m_exact.count(name) != 0; }

private:
    void Read(const std::string& dir, const std::set<std::string>* wanted);

    std::set<std::string> m_exact;
    std::map<std::string, std::string> m_folded;
};

}  // namespace map_names
