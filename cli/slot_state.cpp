// Telling which map the slot holds: sizes first, then the bytes of both files.
#include "cli/slot_state.h"

#include <optional>

#include "maplib/names/map_names.h"
#include "maplib/names/slot_names.h"
#include "maplib/platform/file_bytes.h"
#include "maplib/platform/platform.h"
#include "maplib/slot/map_installer.h"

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

class SlotComparison {
public:
    SlotComparison(const FilePair& slot, const platform::FileInfo& ini, const platform::FileInfo& bin)
        : m_slot(slot), m_iniSize(ini.size), m_binSize(bin.size) {}

    // Whether the map's two files are the slot's, sizes first.
    bool Holds(const FilePair& map) const {
        const auto ini = platform::StatFile(map.ini);
        if (!ini || ini->size != m_iniSize) return false;
        const auto bin = platform::StatFile(map.bin);
        return bin && bin->size == m_binSize && SameFileBytes(map.ini, m_slot.ini) &&
               SameFileBytes(map.bin, m_slot.bin);
    }

private:
    FilePair m_slot;
    std::uint64_t m_iniSize, m_binSize;
};

// The .ini file's name as the folder lists it: the settings may spell it in another letter case,
// which Windows' file names ignore.
std::string SpelledAsListed(const std::string& mapDir, const std::string& iniName) {
    std::vector<std::string> names;
    platform::FolderListing listing(mapDir, kIniExtension);
    for (std::string name; listing.Next(name);) names.push_back(name);
    const auto found = map_names::FindByName(names, iniName);
    return found.empty() ? iniName : names[found.front()];
}

SlotState MapState(const std::string& mapDir, const std::string& iniName) {
    SlotState state;
    state.kind = SlotState::Map;
    state.map.fileBase = map_names::FileBaseOf(iniName);
    state.map.title = MapCatalog::ReadTitle(platform::JoinPath(mapDir, iniName));
    state.map.entry = map_names::EntryOf(iniName, state.map.title);
    return state;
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
    const SlotComparison comparison(slot, *slotIni, *slotBin);

    std::string recordedIni;
    if (const std::string recorded = RecordedFileBase(store); !recorded.empty()) {
        const FilePair files = FilesOf(mapDir, recorded);
        recordedIni = files.ini.substr(files.ini.rfind(platform::kPathSeparator) + 1);
        if (comparison.Holds(files)) return MapState(mapDir, SpelledAsListed(mapDir, recordedIni));
    }
    platform::FolderListing listing(mapDir, kIniExtension);
    std::string name;
    while (listing.Next(name)) {
        if (name != recordedIni && comparison.Holds(FilesOf(mapDir, map_names::FileBaseOf(name))))
            return MapState(mapDir, name);
    }
    return unknown;
}
