// Writing found map pairs into the map folder as one import: a map with the same bytes is left
// alone, one with other bytes is replaced only when the player says so, and a pair that would not
// fit the disk is refused before anything is written. The new files are made new under names with
// a random part, written without waiting for the disk, flushed together, and moved into place pair
// by pair, all under the import's record, so that the folder never shows half a pair and an import
// cut short is put right by the next one.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maplib/import/import_record.h"
#include "maplib/import/map_importer.h"
#include "maplib/zip/zip_archive.h"

// One file of a found pair: a loose file, or a member of an archive that stays open.
struct PairFile {
    std::string name;  // the name it takes in the map folder
    std::string path;  // a loose file's path
    ZipSource* source = nullptr;
    const ZipMember* member = nullptr;
    std::uint64_t size = 0;  // as the archive declares it, or as the loose file is
};

struct FoundPair {
    std::string base;               // the map's name as it lands in the map folder, and in the results
    std::string shown;              // the map's name for messages
    std::string archive;            // the archive's path; empty for loose files
    std::array<PairFile, 2> files;  // the .ini, then the .bin
};

// The member's name for messages, and the message for a member that cannot be extracted.
std::string ShownMemberName(const ZipMember& member);
std::string ExtractionRefusal(const ZipExtraction& extraction, const FoundPair& pair,
                              const ZipMember& member);

class PairWriter {
public:
    PairWriter(const std::string& mapDir, const MapImporter::ReplaceQuestion& askReplace,
               MapImporter::Result& result);

    // Each pair lands whole or not at all; what became of it is in the result, in order.
    void Write(const std::vector<FoundPair>& pairs);

private:
    struct Plan {
        const FoundPair* pair;
        std::array<ImportRecord::File, 2> files;
        bool dropped = false;
    };

    std::vector<Plan> Decide(const std::vector<FoundPair>& pairs);
    bool SameAs(const PairFile& file, const std::string& target) const;
    // Writes the pair's new files under their staged names; a refusal's message on failure.
    std::optional<std::string> Stage(Plan& plan);
    std::optional<std::string> StageFile(const PairFile& file, const FoundPair& pair,
                                         ImportRecord::File& staged);
    void FlushStaged(std::vector<Plan>& plans);
    // Moves the earlier pair aside, then the new pair in, bin file first: the list shows a map by
    // its ini file, so whenever the moves stop it shows the earlier pair whole, no pair, or the new
    // pair whole. A failed move puts back what moved.
    std::optional<SystemError> Place(const Plan& plan);
    // Takes back a pair that could not be written: its staged files go, and the message says why.
    void Drop(Plan& plan, const std::string& message);
    void DropAll(std::vector<Plan>& plans, const SystemError& error);
    // The message of a pair that could not be written; notes that a file failed.
    std::string WriteFailed(const FoundPair& pair, const SystemError& error);
    std::string Path(const std::string& name) const;

    const std::string& m_mapDir;
    const MapImporter::ReplaceQuestion& m_askReplace;
    MapImporter::Result& m_result;
};
