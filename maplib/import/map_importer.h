// Importing maps: copies the map pairs found in dropped or named files (.zip archives, loose
// .ini/.bin files) into MapDir, each under its own name, never half a pair.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MapImporter {
public:
    // Asked before an existing map of the same name but other bytes is replaced; true replaces it.
    // mapName: the base name of the pair as it lands in MapDir.
    using ReplaceQuestion = std::function<bool(const std::string& mapName)>;
    // Called as each input file is taken up, for progress (index, count, path); may be empty.
    using Progress = std::function<void(std::size_t index, std::size_t count, const std::string& path)>;

    struct Result {
        std::vector<std::string> importedBases;  // the pairs written or found identical, in input order
        std::vector<std::string> refusals;       // one clear message per refused file or map (names it)
        std::vector<std::string> keptBases;      // pairs the player chose to keep (answered No)
        bool busy = false;                       // another import held the map folder: nothing done
        bool fileFailed = false;  // a file could not be read or written (a refusal says which and why)
    };

    // What one pair taken from an archive may inflate to; loose files have no limit.
    static constexpr std::uint64_t kPairSizeLimit = std::uint64_t{4} << 30;
    // One import at a time writes to a map folder, under a lock on this file there (it stays);
    // another waits this long for it.
    static constexpr const char* kLockFileName = ".pellorin-import.lock";
    static constexpr unsigned kBusyWaitMs = 3000;

    // The texts of the messages. %1, %2 and %3 stand for the names that Text fills in.
    static constexpr const char* kReplaceQuestionText =
        "A map named %1 is already in your map folder, with other contents.\r\nReplace it?";
    static constexpr const char* kUnreadableText = "%1 could not be read: %2";
    static constexpr const char* kUnknownKindText =
        "%1 was not imported: only .zip archives and the .ini and .bin files of maps can be imported.";
    static constexpr const char* kBrokenArchiveText =
        "%1 was not imported: it is not a readable zip archive (%2).";
    static constexpr const char* kNoPairText =
        "%1 holds no map: no .ini and .bin file of the same name in the same folder.";
    static constexpr const char* kMissingPartnerText =
        "%1 was not imported: its map has no %2 file beside it.";
    static constexpr const char* kHiddenNameText =
        "The map %1 was not imported: the list leaves out maps whose names begin with e1l1.";
    static constexpr const char* kSameNameText =
        "The map %1 was not imported from %2: the archive holds more than one map of that name.";
    static constexpr const char* kInvalidNameText =
        "The map %1 was not imported: its name cannot be the name of a Windows file.";
    static constexpr const char* kNotAnsiNameText =
        "The map %1 was not imported: its name has characters that this system's code page cannot hold.";
    static constexpr const char* kOutsidePathText =
        "The map %1 was not imported from %2: its path %3 points outside the archive.";
    static constexpr const char* kEncryptedText = "The map %1 was not imported: %2 in %3 is encrypted.";
    static constexpr const char* kUnsupportedMethodText =
        "The map %1 was not imported: %2 in %3 is compressed with %4, and only stored and deflated files can "
        "be "
        "read.";
    static constexpr const char* kLinkText = "The map %1 was not imported: %2 in %3 is a link, not a file.";
    static constexpr const char* kTooLargeText =
        "The map %1 was not imported from %2: it would unpack to more than 4 GiB.";
    static constexpr const char* kNoSpaceText =
        "The map %1 was not imported: it needs %2 MiB, and the disk of the map folder has %3 MiB free.";
    static constexpr const char* kBusyText =
        "Another import is writing to the map folder. Try again when it has finished.";
    static constexpr const char* kDamagedMemberText =
        "The map %1 was not imported: %2 in %3 is damaged (%4).";
    static constexpr const char* kWriteFailedText = "The map %1 could not be written to the map folder: %2";

    // The text with %1, %2, ... replaced by the names, in order.
    static std::string Text(const char* text, const std::vector<std::string>& names);
    static std::string ReplaceQuestionText(const std::string& mapName) {
        return Text(kReplaceQuestionText, {mapName});
    }

    // Repairs what an import cut short left first; busy (and nothing done) when another import
    // holds the map folder for longer than kBusyWaitMs.
    static Result Import(const std::vector<std::string>& paths, const std::string& mapDir,
                         const ReplaceQuestion& askReplace, const Progress& progress = {});

    // Puts right what an import cut short left in the map folder: every pair whole, the import's
    // own files gone. Takes the folder's lock without waiting: Busy (and nothing done) when another
    // import holds it, Failed when it cannot be taken (a read-only folder) or a file cannot be
    // handled. Two look-ups when there is nothing to do.
    enum class RepairResult { NothingToDo, Repaired, Busy, Failed };
    static RepairResult Repair(const std::string& mapDir);
};
