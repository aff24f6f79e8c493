// The fixture of the scenarios about which files an install takes and what the game folder
// holds afterwards: rows found by their map's file, a map with a large .bin, the folder's files.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "tests/e2e/pellorin_test.h"

namespace e2e {

extern const char kBusyText[];
constexpr char kLockFileName[] = ".pellorin.lock";
constexpr char kIdentityValue[] = "Current Map File";  // what identifies the installed file
constexpr std::uint64_t kLargeBinSize = 300ull << 20;

class SlotTest : public PellorinTest {
protected:
    // The row that lists the map's .ini: the list keeps the folder's order.
    int RowOf(const MapFiles& map) const;
    // A small map and one with a large .bin (its binBytes stay empty: the file follows a pattern),
    // and the folders stored.
    struct SmallAndLarge {
        MapFiles small, large;
    };
    SmallAndLarge AddSmallAndLargeMaps();
    // The slot holds both files of the map, whole.
    bool SlotHolds(const MapFiles& map) const;
    // The success message for the map, answered, and its files and entry in the slot and store.
    void ExpectInstalledMap(const MapFiles& map);

    // The game folder's files by name, with their sizes.
    std::map<std::string, std::uint64_t> GameFiles() const;
    // Waits until a file other than the slot's and the lock has at least minBytes.
    bool WaitForStagedFile(std::uint64_t minBytes);
    // Nothing but the two slot files and the lock is left in the game folder.
    void ExpectOnlySlotAndLock() const;

    std::string MapPath(const MapFiles& map, const char* extension) const;

private:
    std::string m_largeBase;
};

}  // namespace e2e
