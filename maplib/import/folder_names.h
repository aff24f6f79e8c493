// The names of a folder, read in one pass and matched as the platform's ResolveName matches them:
// the exact name first, else one that differs only in case. Either every name of the folder (a
// folder of downloads), or only the names asked for (the map folder, whose size is the player's):
// then memory grows with the names asked for, not with the folder.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FolderNames {
public:
    // Every name of the folder.
    explicit FolderNames(const std::string& dir);
    // Only the folder's names that match one of wanted without regard to case.
    FolderNames(const std::string& dir, const std::vector<std::string>& wanted);

    // The existing entry's name, or name itself when no entry matches.
    std::string Resolve(const std::string& name) const;
    bool Contains(const std::string& name) const { return m_exact.count(name) != 0; }

private:
    void Read(const std::string& dir, const std::set<std::string>* wanted);
    void Add(const std::string& name);
    static std::string Folded(std::string name);

    std::set<std::string> m_exact;
    std::map<std::string, std::string> m_folded;
};
