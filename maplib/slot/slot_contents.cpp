// Comparing map files with the slot's: the first comparison reads both side by side, as cmp does;
// later ones hash the map's file alone.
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

// Whether the map's file (when open) holds the slot file's bytes, read side by side while they are
// equal, the map's bytes given to the title reader. With a hash, the slot's file is read to its end
// into it, and its digest set (left empty when the slot's file cannot be read).
bool Compare(const std::string& slotPath, platform::File& map, TitleReader* title, platform::Sha256* hash,
             std::optional<platform::Sha256Digest>& digest) {
    platform::File slot = platform::File::OpenForRead(slotPath);
    if (!slot.IsOpen()) return false;
    bool same = map.IsOpen();
    std::vector<char> slotBlock(kBlockSize), mapBlock(kBlockSize);
    for (std::size_t count = kBlockSize; count == kBlockSize && (same || hash);) {
        if (!ReadBlock(slot, slotBlock.data(), kBlockSize, count)) return false;
        if (hash) hash->Add(slotBlock.data(), count);
        if (!same) continue;
        std::size_t mapCount = 0;
        same = ReadBlock(map, mapBlock.data(), kBlockSize, mapCount) && mapCount == count &&
               std::memcmp(slotBlock.data(), mapBlock.data(), count) == 0;
        if (same && title) title->Take(mapBlock.data(), mapCount);
    }
    if (hash) digest = hash->Finish();
    return same;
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
    : m_ini{ini, iniSize, true}, m_bin{bin, binSize, false} {}

bool SlotContents::HeldBy(const std::string& ini, const std::string& bin, std::optional<std::string>& title) {
    if (!HasSize(ini, m_ini.size) || !HasSize(bin, m_bin.size)) return false;
    TitleReader reader;
    if (!Holds(m_ini, ini, &reader) || !Holds(m_bin, bin, nullptr)) return false;
    title = reader.Title();
    return true;
}

bool SlotContents::Holds(SlotFile& slot, const std::string& map, TitleReader* title) {
    if (!slot.compared) {
        slot.compared = true;
        platform::File file = platform::File::OpenForRead(map);
        std::optional<platform::Sha256> hash;
        if (slot.hashWhileComparing) {
            hash.emplace();
            slot.hashed = true;
        }
        return Compare(slot.path, file, title, hash ? &*hash : nullptr, slot.digest);
    }
    if (!slot.hashed) {
        slot.hashed = true;
        slot.digest = Hashed(slot.path, nullptr);
    }
    return slot.digest && Hashed(map, title) == slot.digest;
}
