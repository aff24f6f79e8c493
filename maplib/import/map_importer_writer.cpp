// Writing imported pairs: compared with what is there, written under temporary names, flushed
// together, then moved into place pair by pair.
#include "maplib/import/map_importer_writer.h"

#include <algorithm>

#include "maplib/platform/file_bytes.h"
#include "maplib/platform/file.h"
#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"

namespace {

// Added after the whole file name, as in "e2.ini.pellorin-import", so that the file no longer ends
// in .ini or .bin.
const char kTemporarySuffix[] = ".pellorin-import";
const char kBackupSuffix[] = ".pellorin-kept";

// An empty sourcePath means the contents are in bytes; otherwise the loose file is compared
// directly on disk. WriteTo chooses in the same way.
bool SameAs(const PairFile& file, const std::string& path) {
    return file.sourcePath.empty() ? FileHoldsBytes(path, file.bytes) : SameFileBytes(file.sourcePath, path);
}

bool WriteTo(const PairFile& file, const std::string& path) {
    return file.sourcePath.empty() ? import_files::WriteFile(path, file.bytes)
                                   : platform::CopyFileDurably(file.sourcePath, path);
}

}  // namespace

FolderNames::FolderNames(const std::string& dir) {
    platform::FolderListing listing(dir, "");
    for (std::string name; listing.Next(name);) {
        if (name != "." && name != "..") Add(name);
    }
}

// Of several names that differ only in case, the first one added stays the answer for other
// spellings; each is still found by its exact name.
void FolderNames::Add(const std::string& name) {
    m_exact.insert(name);
    m_folded.emplace(Folded(name), name);
}

std::string FolderNames::Resolve(const std::string& name) const {
    if (m_exact.count(name)) return name;
    const auto found = m_folded.find(Folded(name));
    return found == m_folded.end() ? name : found->second;
}

std::string FolderNames::Folded(std::string name) {
    platform::LowerCase(name);
    return name;
}

// Keeps references to all three arguments, so they must outlive the writer. The folder is listed
// once here, and later only PlaceStaged adds names.
MapPairWriter::MapPairWriter(const std::string& mapDir, const MapImporter::ReplaceQuestion& askReplace,
                             MapImporter::Result& result)
    : m_mapDir(mapDir), m_askReplace(askReplace), m_result(result), m_folderNames(mapDir) {}

// Clears up when pairs were staged but PlaceStaged never ran.
MapPairWriter::~MapPairWriter() { RemoveTemporaryFiles(); }

void MapPairWriter::RemoveTemporaryFiles() {
    for (const std::string& path : m_temporary) platform::DeleteFileAt(path);
    m_temporary.clear();
}

void MapPairWriter::Stage(const std::string& base, const PairFile& ini, const PairFile& bin) {
    StagedPair staged;
    staged.base = base;
    // An existing file lends its spelling: "e2.ini" arriving where "E2.INI" lies is written to
    // "E2.INI", so no second name arises.
    const std::string iniName = m_folderNames.Resolve(ini.name);
    const std::string binName = m_folderNames.Resolve(bin.name);
    staged.iniTarget = platform::JoinPath(m_mapDir, iniName);
    staged.binTarget = platform::JoinPath(m_mapDir, binName);
    staged.iniName = iniName;
    staged.binName = binName;
    const bool iniExists = m_folderNames.Contains(iniName);
    staged.binExists = m_folderNames.Contains(binName);
    if (iniExists || staged.binExists) {
        // A pair already there byte for byte counts as imported, though nothing is written and
        // nobody is asked. If just one of the files exists, the question follows.
        if (iniExists && staged.binExists && SameAs(ini, staged.iniTarget) && SameAs(bin, staged.binTarget)) {
            m_result.importedBases.push_back(base);
            return;
        }
        // Having no question to ask counts as No, so nothing is replaced without consent.
        if (!m_askReplace || !m_askReplace(base)) {
            m_result.keptBases.push_back(base);
            return;
        }
        // Tried before anything is written, so that an earlier file that cannot be moved away
        // stops the pair early.
        for (const auto& [exists, target] :
             {std::pair{iniExists, staged.iniTarget}, {staged.binExists, staged.binTarget}}) {
            if (exists && !platform::CanDelete(target)) return WriteFailed(base, LastSystemError());
        }
    }
    staged.binTemporary = staged.binTarget + kTemporarySuffix;
    staged.iniTemporary = staged.iniTarget + kTemporarySuffix;
    for (const auto& [file, path] : {std::pair{&bin, staged.binTemporary}, {&ini, staged.iniTemporary}}) {
        // Noted before the write, so that a half-written file is removed too when the write fails.
        m_temporary.insert(path);
        if (!WriteTo(*file, path)) return WriteFailed(base, LastSystemError());
    }
    staged.iniExists = iniExists;
    staged.iniBackup = staged.iniTarget + kBackupSuffix;
    staged.binBackup = staged.binTarget + kBackupSuffix;
    // Entered now to keep the order of input; PlaceStaged takes it out again through Unstage if
    // the pair fails.
    m_result.importedBases.push_back(base);
    m_staged.push_back(std::move(staged));
}

void MapPairWriter::PlaceStaged() {
    std::vector<std::string> placed;
    for (const StagedPair& staged : m_staged) {
        // Both files are flushed before either is moved, so that a final name does not come to
        // stand for contents not yet on disk.
        if (!import_files::FlushFile(staged.binTemporary) || !import_files::FlushFile(staged.iniTemporary)) {
            Unstage(staged.base, LastSystemError());
            continue;
        }
        // A pair that fails is taken back alone; the loop goes on with the next.
        if (const auto error = Place(staged)) {
            Unstage(staged.base, *error);
            continue;
        }
        // The files have left their temporary names, so there is nothing for the clean-up to
        // delete.
        m_temporary.erase(staged.binTemporary);
        m_temporary.erase(staged.iniTemporary);
        // Best effort: a saved copy that cannot be deleted stays under a name the list never shows.
        if (staged.iniExists) platform::DeleteFileAt(staged.iniBackup);
        if (staged.binExists) platform::DeleteFileAt(staged.binBackup);
        // Lets later Stage calls on this writer see the pair as existing.
        m_folderNames.Add(staged.iniName);
        m_folderNames.Add(staged.binName);
        placed.push_back(staged.base);
    }
    if (!placed.empty() && !platform::FlushFolder(m_mapDir)) {
        const unsigned long error = LastSystemError();
        for (const std::string& base : placed) Unstage(base, error);
    }
    m_staged.clear();
    // What is left by now belongs to pairs that failed.
    RemoveTemporaryFiles();
}

std::optional<unsigned long> MapPairWriter::Place(const StagedPair& staged) {
    struct Move {
        std::string from, to;
    };
    std::vector<Move> moves;
    if (staged.iniExists) moves.push_back({staged.iniTarget, staged.iniBackup});
    if (staged.binExists) moves.push_back({staged.binTarget, staged.binBackup});
    moves.push_back({staged.binTemporary, staged.binTarget});
    moves.push_back({staged.iniTemporary, staged.iniTarget});
    // On a failure the finished moves are undone, last one first. With both earlier files present,
    // a failure at index 2 undoes 1 and then 0, so the .bin returns before the .ini.
    for (std::size_t done = 0; done < moves.size(); ++done) {
        if (platform::MoveFileOver(moves[done].from, moves[done].to)) continue;
        // Read before the moves back, which could overwrite the system's last error.
        const unsigned long error = LastSystemError();
        // Best effort; a saved copy that cannot be put back stays, as it is then the only one.
        while (done-- > 0) platform::MoveFileOver(moves[done].to, moves[done].from);
        return error;
    }
    return std::nullopt;
}

void MapPairWriter::Unstage(const std::string& base, unsigned long error) {
    auto& imported = m_result.importedBases;
    // Searches from the end to take out the newest entry of that name.
    const auto last = std::find(imported.rbegin(), imported.rend(), base);
    // The base of a reverse iterator lies one element further on, so it is advanced first; without
    // that the wrong entry would go.
    if (last != imported.rend()) imported.erase(std::next(last).base());
    WriteFailed(base, error);
}

void MapPairWriter::WriteFailed(const std::string& base, unsigned long error) {
    m_result.refusals.push_back(
        MapImporter::Text(MapImporter::kWriteFailedText, {base, SystemErrorText(error)}));
}
