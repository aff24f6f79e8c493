// Comparing map files with the slot's: the first comparison reads both side by side, as cmp does;
// later ones hash the map's file alone.
#include "maplib/slot/slot_contents.h"

#include <cstring>
#include <vector>

#include "maplib/codes/fingerprint.h"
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

// Where a slot file's bytes go as it is read: its own digest, the slot's fingerprint, or both.
class SlotBytes final : public platform::ByteSink {
public:
    SlotBytes(platform::ByteSink* digest, platform::ByteSink* fingerprint)
        : m_digest(digest), m_fingerprint(fingerprint) {}
    bool Wanted() const { return m_digest || m_fingerprint; }
    void Add(const void* data, std::size_t size) override {
        if (m_digest) m_digest->Add(data, size);
        if (m_fingerprint) m_fingerprint->Add(data, size);
    }

private:
    platform::ByteSink* m_digest;
    platform::ByteSink* m_fingerprint;
};

// Whether the map's file (when open) holds the slot file's bytes, read side by side while they are
// equal, the map's bytes given to the title reader. When the slot's bytes are wanted, its file is
// read to its end into them; `whole` says whether it was read to its end without a failure.
bool Compare(const std::string& slotPath, platform::File& map, TitleReader* title, SlotBytes& slotBytes,
             std::uint64_t& slotLength, bool& whole) {
    whole = false;
    slotLength = 0;
    platform::File slot = platform::File::OpenForRead(slotPath);
    if (!slot.IsOpen()) return false;
    bool same = map.IsOpen();
    std::vector<char> slotBlock(kBlockSize), mapBlock(kBlockSize);
    std::size_t count = kBlockSize;
    while (count == kBlockSize && (same || slotBytes.Wanted())) {
        if (!ReadBlock(slot, slotBlock.data(), kBlockSize, count)) return false;
        slotLength += count;
        slotBytes.Add(slotBlock.data(), count);
        if (!same) continue;
        std::size_t mapCount = 0;
        same = ReadBlock(map, mapBlock.data(), kBlockSize, mapCount) && mapCount == count &&
               std::memcmp(slotBlock.data(), mapBlock.data(), count) == 0;
        if (same && title) title->Take(mapBlock.data(), mapCount);
    }
    whole = count < kBlockSize;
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
    : m_ini{ini, iniSize}, m_bin{bin, binSize} {
    codes::AddFingerprintTag(m_fingerprint);
    codes::AddFingerprintSize(m_fingerprint, m_ini.size);
}

bool SlotContents::HeldBy(const std::string& ini, const std::string& bin, std::optional<std::string>& title) {
    if (!HasSize(ini, m_ini.size) || !HasSize(bin, m_bin.size)) return false;
    TitleReader reader;
    if (!Holds(m_ini, ini, &reader) || !Holds(m_bin, bin, nullptr)) return false;
    title = reader.Title();
    return true;
}

std::optional<platform::Sha256Digest> SlotContents::Fingerprint() {
    platform::File none;
    if (!m_ini.compared) CompareFirst(m_ini, none, nullptr);
    if (!m_bin.compared) CompareFirst(m_bin, none, nullptr);
    if (!m_ini.inFingerprint || !m_bin.inFingerprint) return std::nullopt;
    return m_fingerprint.Finish();
}

bool SlotContents::CompareFirst(SlotFile& slot, platform::File& map, TitleReader* title) {
    slot.compared = true;
    // The .ini is always read first, so the .bin follows it into the fingerprint. Only the .ini is
    // hashed while it is compared.
    const bool isIni = &slot == &m_ini;
    const bool fingerprinting = isIni || m_ini.inFingerprint;
    if (!isIni && fingerprinting) codes::AddFingerprintSize(m_fingerprint, m_bin.size);
    std::optional<platform::Sha256> hash;
    if (isIni) {
        hash.emplace();
        slot.hashed = true;
    }
    SlotBytes bytes(hash ? &*hash : nullptr, fingerprinting ? &m_fingerprint : nullptr);
    std::uint64_t length = 0;
    bool whole = false;
    const bool same = Compare(slot.path, map, title, bytes, length, whole);
    if (whole && hash) slot.digest = hash->Finish();
    slot.inFingerprint = fingerprinting && whole && length == slot.size;
    return same;
}

bool SlotContents::Holds(SlotFile& slot, const std::string& map, TitleReader* title) {
    if (!slot.compared) {
        platform::File file = platform::File::OpenForRead(map);
        return CompareFirst(slot, file, title);
    }
    if (!slot.hashed) {
        slot.hashed = true;
        slot.digest = Hashed(slot.path, nullptr);
    }
    return slot.digest && Hashed(map, title) == slot.digest;
}
