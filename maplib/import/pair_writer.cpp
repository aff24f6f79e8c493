// Writing found pairs: decided one by one in order, staged under the record, flushed together,
// then moved into place pair by pair.
#include "maplib/import/pair_writer.h"

#include <algorithm>
#include <cstring>

#include "maplib/import/import_steps.h"
#include "maplib/names/map_names.h"
#include "maplib/platform/ansi_text.h"
#include "maplib/platform/batch_files.h"
#include "maplib/platform/file.h"
#include "maplib/platform/file_bytes.h"
#include "maplib/platform/platform.h"
#include "maplib/zip/zip_text.h"

namespace {

// Puts found pairs of map files into the map folder in stages that an interruption can be
// recovered from. Write drives it: Decide turns the pairs into plans, Stage writes the new files
// under temporary names, FlushStaged makes them durable, and Place renames them to their final
// names. The import record is written before the first file is made and again before the first
// rename, so it runs ahead of the folder. Plans share the result object: a pair enters
// importedBases when planned, and Drop takes it out again if a later stage fails.
const std::uint64_t kMiB = 1 << 20;

// Rounds up, so that a single byte shows as 1 and not 0: 1048577 bytes give (1048577 + 1048575) /
// 1048576 = 2.
std::string MiB(std::uint64_t bytes) { return std::to_string((bytes + kMiB - 1) / kMiB); }

// Whether the member unpacks to the bytes of the file, read alongside.
bool MemberHoldsFileBytes(const PairFile& member, const std::string& path) {
    // The member is compared piece by piece as it unpacks, so neither side is held whole in
    // memory. The first difference returns false from the callback, which stops the extraction.
    platform::File file = platform::File::OpenForRead(path);
    if (!file.IsOpen()) return false;
    std::string buffer;
    const ZipExtraction extraction = ExtractZipMember(
        *member.source, *member.member, MapImporter::kPairSizeLimit, [&](const char* data, std::size_t size) {
            buffer.resize(size);
            // One read may bring fewer bytes than asked for, so reading goes on until the piece is
            // matched in length. A count of 0 means the file ended before the member did, which
            // makes them different.
            for (std::size_t done = 0, count = 0; done < size; done += count) {
                if (!file.Read(&buffer[done], size - done, count) || count == 0) return false;
            }
            return std::memcmp(buffer.data(), data, size) == 0;
        });
    std::size_t count = 0;
    char probe;
    // Equal pieces prove only that the file begins with the member's bytes. The one-byte read must
    // succeed and bring nothing, or the file is longer than the member.
    return extraction.status == ZipExtraction::Extracted && file.Read(&probe, 1, count) && count == 0;
}

}  // namespace

// A name that cannot be decoded is shown as its raw bytes, so a message can still name the member.
std::string ShownMemberName(const ZipMember& member) {
    const auto decoded = zip_text::Decode(member.name, member.utf8);
    return decoded ? platform::ToAnsiForDisplay(*decoded) : member.name;
}

std::string ExtractionRefusal(const ZipExtraction& extraction, const FoundPair& pair,
                              const ZipMember& member) {
    const std::string& shown = pair.shown;
    const std::string name = ShownMemberName(member);
    // Each status picks its own text and the values that text takes. Whatever has no case of its
    // own is reported as a damaged member, together with the problem the extraction gave.
    switch (extraction.status) {
    case ZipExtraction::Encrypted:
        return MapImporter::Text(MapImporter::kEncryptedText, {shown, name, pair.archive});
    case ZipExtraction::UnsupportedMethod:
        return MapImporter::Text(MapImporter::kUnsupportedMethodText,
                                 {shown, name, pair.archive, extraction.problem});
    case ZipExtraction::Link: return MapImporter::Text(MapImporter::kLinkText, {shown, name, pair.archive});
    case ZipExtraction::TooLarge: return MapImporter::Text(MapImporter::kTooLargeText, {shown, pair.archive});
    default:
        return MapImporter::Text(MapImporter::kDamagedMemberText,
                                 {shown, name, pair.archive, extraction.problem});
    }
}

// All three arguments are kept as references, so the folder name, the question and the result must
// outlive the writer.
PairWriter::PairWriter(const std::string& mapDir, const MapImporter::ReplaceQuestion& askReplace,
                       MapImporter::Result& result)
    : m_mapDir(mapDir), m_askReplace(askReplace), m_result(result) {}

std::string PairWriter::Path(const std::string& name) const { return platform::JoinPath(m_mapDir, name); }

// Besides making the message it sets fileFailed, so it is for failures of the disk or folder.
// Refusals that are the archive's fault go through ExtractionRefusal, which leaves that flag
// alone.
std::string PairWriter::WriteFailed(const FoundPair& pair, const SystemError& error) {
    m_result.fileFailed = true;
    return MapImporter::Text(MapImporter::kWriteFailedText, {pair.base, error.text});
}

// The order of steps here is what keeps the folder repairable: record, staged files, flush, second
// record, moves, folder flush, and only then the deletion of the earlier files and of the record.
void PairWriter::Write(const std::vector<FoundPair>& pairs) {
    std::vector<Plan> plans = Decide(pairs);
    if (plans.empty()) return;
    ImportRecord record;
    // The record names the staged and aside files before any of them exists, so an import cut
    // short while staging leaves no file that the record does not list.
    for (const Plan& plan : plans) record.pairs.push_back(plan.files);
    if (const auto error = import_files::WriteRecord(m_mapDir, record)) return DropAll(plans, *error);
    ReportImportStep(ImportStep::RecordWritten);

    for (Plan& plan : plans) {
        if (const auto refusal = Stage(plan)) Drop(plan, *refusal);
    }
    FlushStaged(plans);
    // The second record differs from the first in three ways: its phase, the absence of dropped
    // pairs, and the sizes and write times that StageFile has filled in since. It must follow the
    // flush, because it announces moves of files whose bytes have to be on the disk by then.
    record.phase = ImportRecord::Phase::Placing;
    record.pairs.clear();
    for (const Plan& plan : plans) {
        if (!plan.dropped) record.pairs.push_back(plan.files);
    }
    if (!record.pairs.empty()) {
        if (const auto error = import_files::WriteRecord(m_mapDir, record)) {
            // No file has been moved yet, so dropping the plans only has to delete staged files;
            // the earlier maps still have their own names.
            DropAll(plans, *error);
            import_files::DeleteRecord(m_mapDir);  // best effort: what stays is the next import's
            return;
        }
        ReportImportStep(ImportStep::RecordPlacing);
    }

    // Pointers into plans stay valid because the vector is not resized after Decide returns it.
    std::vector<const Plan*> placed;
    for (Plan& plan : plans) {
        if (plan.dropped) continue;
        // A failed move costs only its own pair; the loop goes on with the rest.
        if (const auto error = Place(plan)) {
            Drop(plan, WriteFailed(*plan.pair, *error));
        } else {
            placed.push_back(&plan);
        }
    }
    if (!placed.empty() && !platform::FlushFolder(m_mapDir)) {
        // The pairs are whole, only maybe not yet durable: said, and left in place.
        const SystemError error = SystemError::Last(m_mapDir);
        for (const Plan* plan : placed) m_result.refusals.push_back(WriteFailed(*plan->pair, error));
    }
    ReportImportStep(ImportStep::FolderFlushed);
    // Only placed pairs are visited, so the earlier files of a pair whose moves failed are not
    // deleted here. An empty aside name means there was no earlier file to delete.
    for (const Plan* plan : placed) {
        for (const ImportRecord::File& file : plan->files) {
            if (file.aside.empty()) continue;
            platform::DeleteFileAt(Path(file.aside));  // best effort: the next import's repair deletes it
            ReportImportStep(ImportStep::AsideDeleted);
        }
    }
    import_files::DeleteRecord(m_mapDir);  // best effort, as above
    ReportImportStep(ImportStep::Finished);
}

// Settles each pair before anything is written. A pair ends up the same as what is there, kept,
// refused or planned, and only planned ones are returned. The checks run from the one that needs
// no answer to the one that reserves space, so the player is not asked about a map that is already
// there byte for byte.
std::vector<PairWriter::Plan> PairWriter::Decide(const std::vector<FoundPair>& pairs) {
    std::vector<std::string> wanted;
    for (const FoundPair& pair : pairs) {
        for (const PairFile& file : pair.files) wanted.push_back(file.name);
    }
    const map_names::FolderNames names(m_mapDir, wanted);
    // Without a figure for the free space the check below is skipped and the pair goes ahead; a
    // full disk then shows up as a failed write.
    std::optional<std::uint64_t> free = platform::FreeSpace(m_mapDir);
    std::vector<Plan> plans;
    for (const FoundPair& pair : pairs) {
        Plan plan{&pair, {}};
        bool exists[2];
        for (std::size_t i = 0; i < 2; ++i) {
            plan.files[i].target = names.Resolve(pair.files[i].name);
            exists[i] = names.Contains(plan.files[i].target);
        }
        if (exists[0] || exists[1]) {
            // Both files must exist and match. One matching file beside a missing or different one
            // counts as a replacement and needs the player's word.
            if (exists[0] && exists[1] && SameAs(pair.files[0], Path(plan.files[0].target)) &&
                SameAs(pair.files[1], Path(plan.files[1].target))) {
                // An identical map is reported as imported though nothing is written, and it gets
                // no plan.
                m_result.importedBases.push_back(pair.base);
                continue;
            }
            // With no question set the answer is no, and the earlier map is kept.
            if (!m_askReplace || !m_askReplace(pair.base)) {
                m_result.keptBases.push_back(pair.base);
                continue;
            }
            std::optional<SystemError> held;
            for (std::size_t i = 0; i < 2 && !held; ++i) {
                // Tested before staging, so that a file that cannot be moved away refuses the pair
                // before any bytes are written. The error is taken at once, before another call
                // can replace it.
                if (exists[i] && !platform::CanDelete(Path(plan.files[i].target))) held = SystemError::Last();
            }
            if (held) {
                m_result.refusals.push_back(WriteFailed(pair, *held));
                continue;
            }
        }
        // Space is reserved pair by pair, and a replaced map gives none back, since its files stay
        // until the end. With 10 MiB free, a pair of 6 leaves 4, a pair of 5 is then refused, and
        // a later pair of 3 still fits.
        const std::uint64_t needed = pair.files[0].size + pair.files[1].size;
        if (free && needed > *free) {
            m_result.refusals.push_back(
                MapImporter::Text(MapImporter::kNoSpaceText, {pair.shown, MiB(needed), MiB(*free)}));
            continue;
        }
        if (free) *free -= needed;
        for (std::size_t i = 0; i < 2; ++i) {
            ImportRecord::File& file = plan.files[i];
            file.staged = import_files::StagedName(file.target);
            // An empty aside name is how Place and Write know that this file replaces nothing.
            if (exists[i]) file.aside = import_files::AsideName(file.target);
        }
        // Entered now so that the results keep the order of the pairs; Drop removes the entry if
        // the pair fails later.
        m_result.importedBases.push_back(pair.base);
        plans.push_back(std::move(plan));
    }
    return plans;
}

bool PairWriter::SameAs(const PairFile& file, const std::string& target) const {
    // The member pointer tells the two kinds of file apart: null means a loose file, read from its
    // path.
    if (!file.member) return SameFileBytes(file.path, target);
    const auto info = platform::StatFile(target);
    // The size is compared first, so a member of another length is ruled out without being
    // unpacked.
    return info && info->size == file.member->size && MemberHoldsFileBytes(file, target);
}

std::optional<std::string> PairWriter::Stage(Plan& plan) {
    // Stops at the first failure and may leave one or both staged files behind; Write answers a
    // refusal with Drop, which deletes them.
    for (std::size_t i = 0; i < 2; ++i) {
        if (auto refusal = StageFile(plan.pair->files[i], *plan.pair, plan.files[i])) return refusal;
        ReportImportStep(ImportStep::FileStaged);
    }
    return std::nullopt;
}

// Created new, never through a link: a name taken already (a plant) fails the pair.
std::optional<std::string> PairWriter::StageFile(const PairFile& file, const FoundPair& pair,
                                                 ImportRecord::File& staged) {
    const std::string path = Path(staged.staged);
    if (file.member) {
        platform::File out = platform::File::Create(path, platform::WriteTarget::NewOnly);
        if (!out.IsOpen()) return WriteFailed(pair, out.Error());
        const ZipExtraction extraction =
            ExtractZipMember(*file.source, *file.member, MapImporter::kPairSizeLimit,
                             [&](const char* data, std::size_t size) { return out.Write(data, size); });
        // Stopped means the callback returned false, so the write failed and the error is the
        // output file's. The other statuses concern the archive member and get their own message.
        if (extraction.status == ZipExtraction::Stopped) return WriteFailed(pair, out.Error());
        if (extraction.status != ZipExtraction::Extracted)
            return ExtractionRefusal(extraction, pair, *file.member);
        // Closed explicitly so that a failure to close is reported, and so that the size and time
        // read below are those of the finished file.
        if (!out.Close()) return WriteFailed(pair, out.Error());
    } else if (!platform::CopyFileUnflushed(file.path, path)) {
        return WriteFailed(pair, SystemError::Last(path));
    }
    // The size and write time go into the plan's file entry, from where the second record takes
    // them.
    const auto info = platform::StatFile(path);
    if (!info) return WriteFailed(pair, SystemError::Last(path));
    staged.size = info->size;
    staged.writeTime = info->writeTime;
    return std::nullopt;
}

// A file whose flush fails takes its map out, and the message names the file by the name it
// was to take.
void PairWriter::FlushStaged(std::vector<Plan>& plans) {
    // The two lists run in step: owners[i] tells whose file paths[i] is, so an index returned by
    // the flush leads back to its plan.
    std::vector<std::string> paths;
    std::vector<std::pair<Plan*, const ImportRecord::File*>> owners;
    for (Plan& plan : plans) {
        if (plan.dropped) continue;
        for (const ImportRecord::File& file : plan.files) {
            paths.push_back(Path(file.staged));
            owners.emplace_back(&plan, &file);
        }
    }
    for (const auto& [index, error] : platform::FlushFilesAtOnce(m_mapDir, paths)) {
        const auto& [plan, file] = owners[index];
        // Both files of a pair can fail. The first failure drops the pair, and the second must not
        // add another refusal.
        if (plan->dropped) continue;
        m_result.fileFailed = true;
        Drop(*plan, MapImporter::Text(MapImporter::kWriteFailedText,
                                      {plan->pair->base, file->target + ": " + error.text}));
    }
    ReportImportStep(ImportStep::StagedFlushed);
}

std::optional<SystemError> PairWriter::Place(const Plan& plan) {
    struct Move {
        std::string from, to;
        bool aside;
    };
    // The moves are listed first and then carried out, so that a failure can be undone from the
    // same list. A new map takes two moves; one that replaces both files takes four: ini aside,
    // bin aside, bin in, ini in.
    std::vector<Move> moves;
    for (const ImportRecord::File& file : plan.files) {
        if (!file.aside.empty()) moves.push_back({Path(file.target), Path(file.aside), true});
    }
    // Counts 1, then 0, so the bin file goes in before the ini file.
    for (std::size_t i = 2; i-- > 0;)
        moves.push_back({Path(plan.files[i].staged), Path(plan.files[i].target), false});
    for (std::size_t done = 0; done < moves.size(); ++done) {
        const Move& move = moves[done];
        // Moving aside must find its name free, so it cannot overwrite another file. Moving in may
        // replace what has the target name.
        if (move.aside ? platform::MoveFileNew(move.from, move.to)
                       : platform::MoveFileOver(move.from, move.to)) {
            ReportImportStep(move.aside ? ImportStep::MovedAside : ImportStep::Placed);
            continue;
        }
        // Read before the moves are undone, since those calls could replace the last error. The
        // undoing runs backwards: if the third of four moves fails, done is 2, and moves 1 and 0
        // are reversed in that order.
        const SystemError error = SystemError::Last(move.to);
        // Best effort; what cannot be put back is the next import's repair's, from the record.
        while (done-- > 0) platform::MoveFileOver(moves[done].to, moves[done].from);
        return error;
    }
    return std::nullopt;
}

void PairWriter::Drop(Plan& plan, const std::string& message) {
    for (const ImportRecord::File& file : plan.files) {
        // The pair may fail before both staged files were made, so a name that is not there is
        // passed over.
        if (platform::NameTaken(Path(file.staged))) platform::DeleteFileAt(Path(file.staged));
    }
    plan.dropped = true;
    auto& imported = m_result.importedBases;
    // Searched from the end, so that with equal names the latest entry goes. A reverse iterator's
    // base() points one past its element, hence the std::next: in {A, B, A} the match is element
    // 2, and that is the one erased.
    const auto last = std::find(imported.rbegin(), imported.rend(), plan.pair->base);
    if (last != imported.rend()) imported.erase(std::next(last).base());
    m_result.refusals.push_back(message);
}

void PairWriter::DropAll(std::vector<Plan>& plans, const SystemError& error) {
    for (Plan& plan : plans) {
        // Plans dropped earlier already have their refusal and are left out, so each pair is
        // refused once.
        if (!plan.dropped) Drop(plan, WriteFailed(*plan.pair, error));
    }
}
