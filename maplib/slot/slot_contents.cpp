// Comparing map files with the slot's: the first comparison reads both side by side, as cmp does,
// hashing the slot's bytes; later ones hash the map's file alone.
#include "maplib/slot/slot_contents.h"

#include <cstring>
#include <vector>

#include "maplib/platform/platform.h"

namespace {

const std::size_t kBlockSize = 1 << 16;

// Reads a block: size bytes, fewer only at the end of the file. False on a read error.
bool ReadBlock(platform::File& file, char* buffer, std::size_t size, std::size_t& count) {
    count = 0;
    while (count < size) {
        std::size_t done = 0;
        if (!file.Read(buffer + count, size - count, done)) return false;
        if (done == 0) break;
        count += done;
    }
    return true;
}

// The digest of the slot file, read to its end, and whether the map's file (when open) holds the
// same bytes; it is read only while they are equal, its bytes given to the title reader.
std::optional<platform::Sha256Digest> CompareHashing(const std::string& slotPath, platform::File& map,
                                                     TitleReader* title, bool& same) {
    platform::File slot = platform::File::OpenForRead(slotPath);
    same = false;
    if (!slot.IsOpen()) return std::nullopt;
    same = map.IsOpen();
    platform::Sha256 hash;
    std::vector<char> slotBlock(kBlockSize), mapBlock(kBlockSize);
    for (std::size_t count = kBlockSize; count == kBlockSize;) {
        if (!ReadBlock(slot, slotBlock.data(), kBlockSize, count)) {
            same = false;
            return std::nullopt;
        }
        hash.Add(slotBlock.data(), count);
        if (!same) continue;
        std::size_t mapCount = 0;
        same = ReadBlock(map, mapBlock.data(), kBlockSize, mapCount) && mapCount == count &&
               std::memcmp(slotBlock.data(), mapBlock.data(), count) == 0;
        if (same && title) title->Take(mapBlock.data(), mapCount);
    }
    return hash.Finish();
}

// The digest of a map's file; its bytes also go to the title reader.
std::optional<platform::Sha256Digest> Hashed(const std::string& path, TitleReader* title) {
    platform::File file = platform::File::OpenForRead(path);
    if (!file.IsOpen()) return std::nullopt;
    platform::Sha256 hash;
    std::vector<char> block(kBlockSize);
    for (std::size_t count = kBlockSize; count == kBlockSize;) {
        if (!ReadBlock(file, block.data(), kBlockSize, count)) return std::nullopt;
        hash.Add(block.data(), count);
        if (title) title->Take(block.data(), count);
    }
    return hash.Finish();
}

bool HasSize(const std::string& path, std::uint64_t size) {
    const auto info = platform::StatFile(path);
    return info && info->size == size;
}

}  // namespace

SlotContents::SlotContents(const std::string& ini, const std::string& bin, std::uint64_t iniSize,
                           std::uint64_t binSize)
    : m_ini{ini, iniSize, false, std::nullopt}, m_bin{bin, binSize, false, std::nullopt} {}

bool SlotContents::HeldBy(const std::string& ini, const std::string& bin, std::optional<std::string>& title) {
    if (!HasSize(ini, m_ini.size) || !HasSize(bin, m_bin.size)) return false;
    TitleReader reader;
    if (!Holds(m_ini, ini, &reader) || !Holds(m_bin, bin, nullptr)) return false;
    title = reader.Title();
    return true;
}

bool SlotContents::Holds(SlotFile& slot, const std::string& map, TitleReader* title) {
    if (!slot.read) {
        slot.read = true;
        platform::File file = platform::File::OpenForRead(map);
        bool same = false;
        slot.digest = CompareHashing(slot.path, file, title, same);
        return same;
    }
    return slot.digest && Hashed(map, title) == slot.digest;
}
