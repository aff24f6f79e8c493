// Installing a map into the game's scenario slot, and removing the slot files again.
#include "maplib/map_installer.h"

#include "maplib/file_set_replacement.h"
#include "maplib/map_catalog.h"
#include "maplib/platform.h"
#include "maplib/system_error.h"

namespace {

const char kNoSelectionText[] =
    "Please Select a Map From the List then Press OK\r\nYou may also Double Click to select a Map.\r\n";
const char kNoExeDirText[] =
    "Dude! You need to set your Taldrin Executable Dir.\r\nClick the Settings button'.";
const char kNoMapsText[] =
    "Dude! You need to set the directory where your .maps are\r\nClick the Settings button.";
const char kRemovedText[] = "SCM01EA Files deleted, you may now play Green Acres.";
// Only for the message text; the file names are built from MapInstaller::kSlotName.
const char kSlotNameInMessage[] = "scm01ea";

InstallOutcome Refusal(InstallOutcome::Kind kind, const char* text) {
    return {kind, text, MessageStyle::Exclamation};
}

// The base name of the map's files: the entry text before its title, or all of it without a title.
std::string SourceBaseName(const MapEntry& entry) {
    // Without a separator find gives npos, which substr takes as "up to the end".
    return entry.substr(0, entry.find(MapCatalog::kTitleSeparator));
}

std::string SlotFileName(const char* extension) { return std::string(MapInstaller::kSlotName) + extension; }

}  // namespace

InstallOutcome MapInstaller::Install(const MapSelection& selection, const std::string& installed, bool noMaps,
                                     const std::string& mapDir, const std::string& exeDir,
                                     SettingsStore& store) {
    const MapEntry& selected = selection.entry;
    if (selected.empty()) return Refusal(InstallOutcome::NoSelection, kNoSelectionText);
    // The whole entry is compared, title included. As this comes before the folder checks,
    // choosing the installed map again ends quietly even with no folder set, and copies nothing.
    if (selected == installed) return {InstallOutcome::AlreadyInstalled, "", MessageStyle::None};
    if (exeDir.empty()) return Refusal(InstallOutcome::NoExeDir, kNoExeDirText);
    // The placeholder for an empty folder is itself non-empty text, so the first check lets it
    // through; this flag stops it before its text is taken for a file name.
    if (noMaps) return Refusal(InstallOutcome::NoMaps, kNoMapsText);

    const std::string base = selection.fileBase.empty() ? SourceBaseName(selected) : selection.fileBase;
    // Both files go into one call, so a single result decides for the pair. The names are resolved
    // against each folder regardless of case: "SCM01EA.ini" finds an existing "SCM01EA.INI" and
    // takes that as its target.
    const std::vector<FileReplacement> files = {
        {platform::ResolveName(mapDir, base + ".ini"), platform::ResolveName(exeDir, SlotFileName(".ini"))},
        {platform::ResolveName(mapDir, base + ".bin"), platform::ResolveName(exeDir, SlotFileName(".bin"))},
    };
    // A value here means failure. Returning now leaves the stored current map as it was.
    if (const auto error = ReplaceFileSet(files)) {
        return {InstallOutcome::CopyFailed, SystemErrorText(*error), MessageStyle::Exclamation};
    }
    // Only now does the slot hold the map, so only now may the next start name it as current.
    store.SaveCurrentMap(selected);
    return {InstallOutcome::Installed,
            selected + " transfered to " + kSlotNameInMessage + "\r\n Select 'Green Acres' to play this map.",
            MessageStyle::Information};
}

RemoveOutcome MapInstaller::Remove(const std::string& exeDir, SettingsStore& store) {
    if (exeDir.empty()) return {RemoveOutcome::NoExeDir, kNoExeDirText, MessageStyle::Exclamation};
    // Install builds these names with lower-case extensions; ResolveName bridges the difference.
    // The first failure ends the loop, so the .BIN file is not tried when the .INI file cannot be
    // deleted.
    for (const char* extension : {".INI", ".BIN"}) {
        if (!platform::DeleteFileAt(platform::ResolveName(exeDir, SlotFileName(extension)))) {
            return {RemoveOutcome::DeleteFailed, SystemErrorText(LastSystemError()),
                    MessageStyle::Exclamation};
        }
    }
    // Reached only after both deletions succeeded; a failure above leaves both stored values
    // unchanged.
    store.SaveCurrentMap(std::string());
    store.SaveCurrentMapFile(std::string());
    return {RemoveOutcome::Removed, kRemovedText, MessageStyle::Exclamation};
}

MapInstaller::RepairResult MapInstaller::Repair(const std::string&, SettingsStore&) {
    return RepairResult::NothingToDo;
}

std::optional<InstalledMap> MapInstaller::StoredInstalledMap(const SettingsStore& store) {
    auto map = InstalledMap::Parse(store.LoadCurrentMapFile());
    // The two values are saved by separate calls and can disagree, so the parsed record counts
    // only while its entry equals the current map; otherwise the caller gets nothing.
    if (!map || map->entry != store.LoadCurrentMap()) return std::nullopt;
    return map;
}
