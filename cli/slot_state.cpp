// Telling which map the slot holds: sizes first, then the bytes of both files.
#include "cli/slot_state.h"

#include <optional>

#include "cli/map_lookup.h"
#include "maplib/platform/file_bytes.h"
#include "maplib/slot/map_installer.h"
#include "maplib/platform/platform.h"

namespace {

const char kIni[] = ".ini";
const char kBin[] = ".bin";

struct FilePair {
    std::string ini, bin;
};

FilePair FilesOf(const std::string& dir, const std::string& base) {
    return {platform::ResolveName(dir, base + kIni), platform::ResolveName(dir, base + kBin)};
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
    platform::FolderListing listing(mapDir, kIni);
    std::string name, caseless;
    while (listing.Next(name)) {
        if (name == iniName) return name;
        if (caseless.empty() && LowerCased(name) == LowerCased(iniName)) caseless = name;
    }
    return caseless.empty() ? iniName : caseless;
}

// The file base name of a .ini file's name: without its last four characters.
std::string BaseOf(const std::string& iniName) { return iniName.substr(0, iniName.size() - 4); }

SlotState MapState(const std::string& mapDir, const std::string& iniName) {
    SlotState state;
    state.kind = SlotState::Map;
    state.map.fileBase = BaseOf(iniName);
    state.map.entry = MapCatalog::BaseName(iniName);
    state.map.title = MapCatalog::ReadTitle(platform::JoinPath(mapDir, iniName));
    if (state.map.title) state.map.entry += MapCatalog::kTitleSeparator + *state.map.title;
    return state;
}

// The file base name the settings record for the slot: the stored identity's, else the text of
// Current Map before its title.
std::string RecordedFileBase(const SettingsStore& store) {
    if (const auto identity = MapInstaller::StoredInstalledMap(store)) return identity->fileBase;
    const MapEntry current = store.LoadCurrentMap();
    return current.substr(0, current.find(MapCatalog::kTitleSeparator));
}

}  // namespace

SlotState ReadSlot(const std::string& mapDir, const std::string& exeDir, const SettingsStore& store) {
    const FilePair slot = FilesOf(exeDir, MapInstaller::kSlotName);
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
    platform::FolderListing listing(mapDir, kIni);
    std::string name;
    while (listing.Next(name)) {
        if (name != recordedIni && comparison.Holds(FilesOf(mapDir, BaseOf(name))))
            return MapState(mapDir, name);
    }
    return unknown;
}
