// The names of maps, and finding them in folders, and by their codes.
#include "maplib/names/map_names.h"

#include "maplib/codes/map_code.h"
#include "maplib/platform/platform.h"

namespace map_names {

namespace {

// Turns file names into the base names and entry texts of the list, and finds names, files and
// paths again from what a caller asks for. Matching that ignores case compares Folded text on both
// sides, mostly after an exact match has failed. FolderNames keeps one reading of a folder in
// memory, so that many lookups need no further listing.
const std::size_t kListedBaseLimit = 15;
const std::size_t kExtensionLength = 4;  // ".ini", ".bin"
const char kHiddenPrefix[] = "e1l1";

}  // namespace

std::string Folded(std::string name) {
    platform::LowerCase(name);
    return name;
}

std::string FileBaseOf(const std::string& fileName) {
    // The minimum keeps the subtraction from wrapping: a name shorter than four characters gives
    // an empty base.
    return fileName.substr(0, fileName.size() - std::min(fileName.size(), kExtensionLength));
}

std::string ListedBase(const std::string& fileName) {
    std::string base = fileName.substr(0, kListedBaseLimit);
    // The search starts at 1, so a leading dot stays part of the base. "My.Map.ini" gives "my"
    // here, while FileBaseOf gives "My.Map".
    const std::size_t dot = base.find('.', 1);
    if (dot != std::string::npos) base.resize(dot);
    return Folded(base);
}

MapEntry EntryOf(const std::string& fileName, const std::optional<std::string>& title) {
    MapEntry entry = ListedBase(fileName);
    if (title) entry += kTitleSeparator + *title;
    return entry;
}

// Without a separator, find gives npos and substr keeps the whole entry.
std::string BaseOfEntry(const MapEntry& entry) { return entry.substr(0, entry.find(kTitleSeparator)); }

bool IsHidden(const std::string& fileName) {
    return ListedBase(fileName).compare(0, sizeof kHiddenPrefix - 1, kHiddenPrefix) == 0;
}

std::vector<std::size_t> FindByName(const std::vector<std::string>& names, const std::string& wanted) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == wanted) found.push_back(i);
    }
    // Exact matches shut out the folded ones: among "Foo" and "foo", "foo" finds only position 1,
    // but "FOO" finds both.
    if (!found.empty()) return found;
    const std::string folded = Folded(wanted);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (Folded(names[i]) == folded) found.push_back(i);
    }
    return found;
}

std::optional<std::string> IniFileOfBase(const std::string& dir, const std::string& fileBase) {
    // Outside Windows the listing takes the extension in any letter case, and each of its eight
    // spellings may be a file of its own; on Windows one lookup finds the one file.
    const unsigned spellings = platform::kNamesIgnoreCase ? 1 : 8;
    std::optional<std::string> found;
    for (unsigned spelling = 0; spelling < spellings; ++spelling) {
        std::string name = fileBase + kIniExtension;
        for (unsigned letter = 0; letter < 3; ++letter) {
            char& c = name[fileBase.size() + 1 + letter];
            // Each bit of spelling raises one letter: 5, binary 101, gives ".InI".
            if (spelling & (1u << letter)) c = static_cast<char>(c - 'a' + 'A');
        }
        const auto spelled = platform::SpelledName(dir, name);
        // The base is compared first, which also ensures that the name is long enough for the
        // substr after it.
        if (!spelled || FileBaseOf(*spelled) != fileBase ||
            Folded(spelled->substr(fileBase.size())) != kIniExtension) {
            continue;
        }
        // The same name found under two spellings is one file; two different names leave the
        // choice open, so neither is given.
        if (found && *found != *spelled) return std::nullopt;
        found = spelled;
    }
    return found;
}

std::vector<std::size_t> FindByCode(
    std::size_t count, const std::function<std::optional<platform::Sha256Digest>(std::size_t)>& fingerprintOf,
    const std::string& code) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<platform::Sha256Digest> fingerprint = fingerprintOf(i);
        // Every match is collected, so the caller can tell a code shared by several maps from a
        // unique one.
        if (fingerprint && codes::CodeOf(*fingerprint) == code) found.push_back(i);
    }
    return found;
}

std::string ResolveName(const std::string& dir, const std::string& name) {
    const std::string exact = platform::JoinPath(dir, name);
    if (platform::kNamesIgnoreCase || platform::EntryExists(exact)) return exact;
    const std::string folded = Folded(name);
    platform::FolderListing listing(dir, "");
    for (std::string entry; listing.Next(entry);) {
        // Folding here changes only A to Z and keeps the length, so comparing sizes first spares
        // most folds.
        if (entry.size() == name.size() && Folded(entry) == folded) return platform::JoinPath(dir, entry);
    }
    return exact;
}

FolderNames::FolderNames(const std::string& dir) { Read(dir, nullptr); }

FolderNames::FolderNames(const std::string& dir, const std::vector<std::string>& wanted) {
    std::set<std::string> folded;
    for (const std::string& name : wanted) folded.insert(Folded(name));
    Read(dir, &folded);
}

// A null wanted takes every name. With a filter, names outside it look absent to Resolve and
// Contains, even if the folder has them.
void FolderNames::Read(const std::string& dir, const std::set<std::string>* wanted) {
    platform::FolderListing listing(dir, "");
    for (std::string name; listing.Next(name);) {
        if (name != "." && name != ".." && (!wanted || wanted->count(Folded(name)))) Add(name);
    }
}

void FolderNames::Add(const std::string& name) {
    m_exact.insert(name);
    // emplace keeps the first name of each folded form; later ones are found only by their exact
    // spelling.
    m_folded.emplace(Folded(name), name);
}

std::string FolderNames::Resolve(const std::string& name) const {
    if (m_exact.count(name)) return name;
    const auto found = m_folded.find(Folded(name));
    return found == m_folded.end() ? name : found->second;
}

}  // namespace map_names
