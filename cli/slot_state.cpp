// Telling which map the slot holds: sizes first, then the bytes of both files, each file read once.
#include "cli/slot_state.h"

#include <optional>

#include "maplib/names/map_names.h"
#include "maplib/names/slot_names.h"
#include "maplib/platform/platform.h"
#include "maplib/slot/map_installer.h"
#include "maplib/slot/slot_contents.h"

namespace {

using map_names::kBinExtension;
using map_names::kIniExtension;

struct FilePair {
    std::string ini, bin;
};

FilePair FilesOf(const std::string& dir, const std::string& base) {
    return {map_names::ResolveName(dir, base + kIniExtension),
            map_names::ResolveName(dir, base + kBinExtension)};
}

// The .ini file's name as the folder spells it: the settings may spell it in another letter case,
// which Windows' file names ignore.
std::string SpelledAsListed(const std::string& mapDir, const std::string& iniName) {
    return platform::SpelledName(mapDir, iniName).value_or(iniName);
}

SlotState MapState(const std::string& iniName, const std::optional<std::string>& title) {
    SlotState state;
    state.kind = SlotState::Map;
    state.map.fileBase = map_names::FileBaseOf(iniName);
    state.map.title = title;
    state.map.entry = map_names::EntryOf(iniName, title);
    return state;
}

// The map whose files hold the slot's: the recorded one first, then the folder's; Empty for none.
SlotState HeldMap(const std::string& mapDir, const SettingsStore& store, SlotContents& contents) {
    std::string recordedIni;
    std::optional<std::string> title;
    if (const std::string recorded = RecordedFileBase(store); !recorded.empty()) {
        const FilePair files = FilesOf(mapDir, recorded);
        recordedIni =
            SpelledAsListed(mapDir, files.ini.substr(files.ini.rfind(platform::kPathSeparator) + 1));
        if (contents.HeldBy(files.ini, files.bin, title)) {
            SlotState state = MapState(recordedIni, title);
            state.recorded = true;
            return state;
        }
    }
    platform::FolderListing listing(mapDir, kIniExtension);
    std::string name;
    while (listing.Next(name)) {
        if (name == recordedIni) continue;
        const FilePair files = FilesOf(mapDir, map_names::FileBaseOf(name));
        if (contents.HeldBy(files.ini, files.bin, title)) return MapState(name, title);
    }
    return {};
}

}  // namespace

std::string RecordedFileBase(const SettingsStore& store) {
    if (const auto identity = MapInstaller::StoredInstalledMap(store)) return identity->fileBase;
    return map_names::BaseOfEntry(store.LoadCurrentMap());
}

SlotState ReadSlot(const std::string& mapDir, const std::string& exeDir, const SettingsStore& store) {
    const FilePair slot = FilesOf(exeDir, slot_names::kSlotName);
    const auto slotIni = platform::StatFile(slot.ini);
    const auto slotBin = platform::StatFile(slot.bin);
    if (!slotIni && !slotBin) return {};
    SlotState unknown;
    unknown.kind = SlotState::UnknownFiles;
    if (!slotIni || !slotBin || mapDir.empty()) return unknown;
    SlotContents contents(slot.ini, slot.bin, slotIni->size, slotBin->size);
    SlotState state = HeldMap(mapDir, store, contents);
    if (state.kind == SlotState::Empty) state.kind = SlotState::UnknownFiles;
    state.fingerprint = contents.Fingerprint();
    return state;
}
