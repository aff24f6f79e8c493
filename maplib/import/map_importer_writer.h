// Writing imported map pairs into the map folder: a map with the same bytes is left alone, one
// with other bytes is replaced only when the player says so, and every pair is written under
// temporary names, flushed and moved into place, so that the folder never shows half a pair.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "maplib/import/map_importer.h"

// The names in a folder, read once rather than once per file, matched as the platform's
// ResolveName matches them: the exact name first, else one that differs only in case.
class FolderNames {
public:
    explicit FolderNames(const std::string& dir);
    void Add(const std::string& name);
    // The existing entry's name, or name itself when no entry matches.
    std::string Resolve(const std::string& name) const;
    bool Contains(const std::string& name) const { return m_exact.count(name) != 0; }

private:
    static std::string Folded(std::string name);

    std::set<std::string> m_exact;
    std::map<std::string, std::string> m_folded;
};

// The new contents of one file of a pair: bytes taken from an archive, or a loose file to copy.
struct PairFile {
    std::string name;  // the file name it takes in the map folder
    std::string bytes;
    std::string sourcePath;  // set for a loose file
};

// Records what became of each pair in the import's result; owns the temporary files it makes.
class MapPairWriter {
public:
    MapPairWriter(const std::string& mapDir, const MapImporter::ReplaceQuestion& askReplace,
                  MapImporter::Result& result);
    ~MapPairWriter();
    MapPairWriter(const MapPairWriter&) = delete;
    MapPairWriter& operator=(const MapPairWriter&) = delete;

    // Decides what becomes of the pair (left alone when the same, kept on No) and writes its new
    // files under temporary names.
    void Stage(const std::string& base, const PairFile& ini, const PairFile& bin);
    // Flushes the staged files, then moves each pair into place. Flushing all files before moving
    // any costs far less than a flush after each file.
    void PlaceStaged();

private:
    // A pair whose new files are written under temporary names beside their targets.
    struct StagedPair {
        std::string base;
        std::string iniName, binName;  // as they are or will be in the map folder
        std::string iniTarget, binTarget;
        std::string iniTemporary, binTemporary;
        std::string iniBackup, binBackup;  // where the earlier files wait while the new ones move in
        bool iniExists = false, binExists = false;
    };

    // Moves the earlier pair aside, ini file first, then the new pair in, bin file first. The list
    // shows a map by its ini file, so whenever the moves stop it shows the earlier pair whole, no
    // pair, or the new pair whole, never a new bin file beside an earlier ini file. A failed move
    // puts back what moved and gives the system error of the failure.
    std::optional<unsigned long> Place(const StagedPair& staged);

    // Takes back a staged pair that could not be placed: not imported after all.
    void Unstage(const std::string& base, unsigned long error);
    void WriteFailed(const std::string& base, unsigned long error);
    void RemoveTemporaryFiles();

    const std::string& m_mapDir;
    const MapImporter::ReplaceQuestion& m_askReplace;
    MapImporter::Result& m_result;
    FolderNames m_folderNames;
    std::vector<StagedPair> m_staged;   // the pairs staged since the last PlaceStaged
    std::set<std::string> m_temporary;  // temporary files made and not yet moved into place
};
