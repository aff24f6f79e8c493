// Folders and files the tests make for themselves and remove afterwards.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& label);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // A subfolder, made now.
    std::string MakeSubfolder(const std::string& name) const;

private:
    std::string m_path;
};

void RemoveTree(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
std::optional<std::string> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

// The names of the folder's files that match the pattern, in the order the system gives them.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern);

// One map of a map folder: its two files and the list entry it must give.
struct MapFiles {
    std::string base;   // as the files are named
    std::string title;  // the "Name=" line's text; empty: the .ini has none
    std::string iniBytes;
    std::string binBytes;
    std::string Entry() const;  // listed base name, and "  :  " and the title when there is one
};

// A map whose files have contents of their own, so a copy can be told from any other.
MapFiles MakeMap(const std::string& base, const std::string& title);
bool WriteMap(const std::string& folder, const MapFiles& map);

// The entries that a folder of these maps lists, in the folder's own order.
std::vector<std::string> EntriesInFolderOrder(const std::string& folder, const std::vector<MapFiles>& maps);

}  // namespace e2e
