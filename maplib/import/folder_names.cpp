// One listing of a folder, its names kept whole or only those asked for.
#include "maplib/import/folder_names.h"

#include "maplib/platform/platform.h"

// Reads a folder once and answers name lookups from memory, through a set of exact names and a map
// from lower-cased names to real ones.
FolderNames::FolderNames(const std::string& dir) { Read(dir, nullptr); }

FolderNames::FolderNames(const std::string& dir, const std::vector<std::string>& wanted) {
    std::set<std::string> folded;
    for (const std::string& name : wanted) folded.insert(Folded(name));
    Read(dir, &folded);
}

void FolderNames::Read(const std::string& dir, const std::set<std::string>* wanted) {
    platform::FolderListing listing(dir, "");
    for (std::string name; listing.Next(name);) {
        if (name == "." || name == "..") continue;
        if (!wanted || wanted->count(Folded(name))) Add(name);
    }
}

void FolderNames::Add(const std::string& name) {
    m_exact.insert(name);
    // emplace keeps the first entry: with "A.ini" listed before "a.ini", "a.INI" resolves to
    // "A.ini".
    m_folded.emplace(Folded(name), name);
}

std::string FolderNames::Resolve(const std::string& name) const {
    // The exact name must come first, or "a.ini" would resolve to "A.ini" there.
    if (m_exact.count(name)) return name;
    const auto found = m_folded.find(Folded(name));
    return found == m_folded.end() ? name : found->second;
}

std::string FolderNames::Folded(std::string name) {
    platform::LowerCase(name);
    return name;
}
