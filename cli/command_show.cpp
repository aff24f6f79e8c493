// show MAP: what the program knows of one map: its entry text, title, files with their sizes,
// and its code and fingerprint.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/map_choice.h"
#include "cli/map_codes.h"
#include "cli/text_escape.h"
#include "maplib/codes/map_code.h"
#include "maplib/names/map_names.h"
#include "maplib/platform/platform.h"

namespace {

// "NAME.ini (18 bytes)": the file's name as the folder spells it, and its size.
std::string FileLine(const std::string& mapDir, const std::string& fileBase, const char* extension) {
    const std::string path = map_names::ResolveName(mapDir, fileBase + extension);
    // For "maps/Coast.ini" with '/' as separator, rfind gives 4 and the name starts at 5. Without
    // a separator npos + 1 wraps to 0, so the whole path is kept.
    const std::string name = path.substr(path.rfind(platform::kPathSeparator) + 1);
    const auto info = platform::StatFile(path);
    return OneLine(name) + (info ? " (" + std::to_string(info->size) + " bytes)" : " (missing)");
}

}  // namespace

// Picks one map from a full listing, as RunInstall does, but needs only the map folder.
int RunShow(const std::string& wanted, bool byCode) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;
    const MapListing listing = ListMaps(folders.mapDir);
    if (!listing.readError.empty()) return Report(kExitFailed, listing.readError);
    const MapChoice choice = ChooseMap(listing, folders.mapDir, wanted, byCode);
    if (!choice.index) return choice.exitCode;

    const ListedMap& map = listing.maps[*choice.index];
    MapCodes mapCodes(folders.mapDir, false);
    const std::optional<platform::Sha256Digest> fingerprint = mapCodes.Of(map.fileBase);
    // Duplicates and list pass whether the folder was read to its end; here only one map was asked
    // for, so the codes do not stand for the whole folder and false is passed.
    mapCodes.Keep(false);
    Say("Entry:   " + OneLine(map.entry));
    Say("Title:   " + (map.title ? OneLine(*map.title) : std::string("(none)")));
    Say("Files:   " + FileLine(folders.mapDir, map.fileBase, ".ini") + ", " +
        FileLine(folders.mapDir, map.fileBase, ".bin"));
    Say("Code:    " + (fingerprint ? codes::CodeOf(*fingerprint) : std::string("(none)")));
    Say("SHA-256: " + (fingerprint ? codes::HexOf(*fingerprint) : std::string("(none)")));
    // Without a fingerprint the lines above are still printed, with "(none)" for code and SHA-256,
    // and only the exit code tells of the failure.
    return fingerprint ? kExitDone : kExitFailed;
}
