// Folders and files the tests make for themselves.
#include "tests/e2e/harness/file_fixture.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace e2e {

// Gives tests a disposable folder and map files whose contents and list entries can be predicted.
// A TempFolder makes its folder on construction and deletes the tree on destruction. MakeMap
// builds a map in memory, WriteMap stores its two files, and EntriesInFolderOrder pairs what the
// folder lists with the maps to give the expected entries.
TempFolder::TempFolder(const std::string& label) {
    char temp[MAX_PATH] = "";
    // The returned path ends in a backslash, so the name is appended directly.
    GetTempPathA(sizeof temp, temp);
    // Shared by all TempFolder objects of the process; raising it on each try makes a retry use a
    // new name.
    static unsigned serial = 0;
    for (;;) {
        m_path = std::string(temp) + "pellorin-" + label + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(++serial);
        if (CreateDirectoryA(m_path.c_str(), nullptr)) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            // An empty path marks the failure and keeps the destructor from removing anything.
            m_path.clear();
            break;
        }
    }
}

TempFolder::~TempFolder() {
    if (!m_path.empty()) RemoveTree(m_path);
}

std::string TempFolder::MakeSubfolder(const std::string& name) const {
    const std::string path = m_path + "\\" + name;
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

// Deletes depth first, because RemoveDirectoryA only removes an empty folder. Failures are not
// reported.
void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFileA refuses read-only files, so the attribute is cleared first.
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search, &found));
        // An open search handle would keep the folder in use and block its removal below.
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string MapFiles::Entry() const {
    // The file name's first 15 characters, cut at a dot after the first, lower-cased.
    std::string entry = (base + ".ini").substr(0, 15);
    // The search starts at 1, so a leading dot is kept. "Map.v2" becomes "Map.v2.ini" and is cut
    // to "Map"; a 15-character base has lost its ".ini" already, find gives npos, and min keeps
    // the full length.
    entry.resize(std::min(entry.find('.', 1), entry.size()));
    CharLowerBuffA(entry.data(), static_cast<DWORD>(entry.size()));
    return title.empty() ? entry : entry + "  :  " + title;
}

MapFiles MakeMap(const std::string& base, const std::string& title) {
    MapFiles map;
    map.base = base;
    map.title = title;
    map.iniBytes = "[Scenario]\r\n";
    if (!title.empty()) map.iniBytes += "Name=" + title + "\r\n";
    map.iniBytes += "Players=4\r\nSource=" + base + "\r\n";
    // The explicit length keeps the leading zero byte, which would otherwise end the literal.
    map.binBytes = "TMAP" + base + std::string("\0\x01\x02\xff", 4);
    for (unsigned char c : base) map.binBytes += static_cast<char>(c ^ 0x5A);
    return map;
}

bool WriteMap(const std::string& folder, const MapFiles& map) {
    return WriteFileBytes(folder + "\\" + map.base + ".ini", map.iniBytes) &&
           WriteFileBytes(folder + "\\" + map.base + ".bin", map.binBytes);
}

std::vector<std::string> EntriesInFolderOrder(const std::string& folder, const std::vector<MapFiles>& maps) {
    std::vector<std::string> entries;
    // The folder's listing drives the outer loop, so the result follows its order and not that of
    // maps. Names are compared without case, and files that belong to no given map are skipped.
    for (const std::string& name : ListFolder(folder, "*.ini"))
        for (const MapFiles& map : maps)
            if (lstrcmpiA((map.base + ".ini").c_str(), name.c_str()) == 0) entries.push_back(map.Entry());
    return entries;
}

}  // namespace e2e
