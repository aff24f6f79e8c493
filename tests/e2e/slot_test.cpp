// The fixture of the slot scenarios.
#include "tests/e2e/slot_test.h"

#include <windows.h>

#include <set>

#include "tests/e2e/harness/large_file.h"
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/wait.h"

namespace e2e {

const char kBusyText[] =
    "Another copy of Pellorin is changing the game folder. Try again when it has finished.";

namespace {

// Writing and checking the large .bin both use this seed, so AddSmallAndLargeMaps and SlotHolds
// agree on its bytes without keeping them in memory.
constexpr unsigned char kLargeSeed = 0x3C;

bool IsSlotOrLock(const std::string& name) {
    for (const char* known : {"SCM01EA.ini", "SCM01EA.bin", kLockFileName})
        if (lstrcmpiA(name.c_str(), known) == 0) return true;
    return false;
}

}  // namespace

int SlotTest::RowOf(const MapFiles& map) const {
    const std::vector<std::string> names = ListFolder(m_mapDir, "*.ini");
    for (size_t row = 0; row < names.size(); ++row)
        if (lstrcmpiA(names[row].c_str(), (map.base + ".ini").c_str()) == 0) return static_cast<int>(row);
    // ADD_FAILURE marks the test failed but does not stop it, so the caller goes on with row 0.
    ADD_FAILURE() << map.base << ".ini is not in the map folder";
    return 0;
}

SlotTest::SmallAndLarge SlotTest::AddSmallAndLargeMaps() {
    SmallAndLarge maps{MakeMap("SMALL01", "Little Field"), MakeMap("HUGEMAP", "Big Country")};
    AddMaps({maps.small});
    // The bytes MakeMap gave the .bin are dropped because the file on disk follows the pattern
    // instead; SlotHolds must not compare against them.
    maps.large.binBytes.clear();
    EXPECT_TRUE(WriteFileBytes(MapPath(maps.large, "ini"), maps.large.iniBytes));
    EXPECT_TRUE(WritePatternFile(MapPath(maps.large, "bin"), kLargeBinSize, kLargeSeed)) << "cannot write it";
    m_largeBase = maps.large.base;
    // The large map's files are written here and not by AddMaps, so it is entered in m_maps by
    // hand.
    m_maps.push_back(maps.large);
    StoreFolders();
    return maps;
}

bool SlotTest::SlotHolds(const MapFiles& map) const {
    if (ReadFileBytes(SlotPath("ini")) != map.iniBytes) return false;
    // m_largeBase is empty until AddSmallAndLargeMaps has run; until then a named map is compared
    // byte for byte.
    if (map.base == m_largeBase) return HasPattern(SlotPath("bin"), kLargeBinSize, kLargeSeed);
    return ReadFileBytes(SlotPath("bin")) == map.binBytes;
}

void SlotTest::ExpectInstalledMap(const MapFiles& map) {
    // The message comes first: the slot and the settings are read only after the program has
    // reported the install.
    ExpectMessage(InstalledText(map.Entry()), BoxIcon::Information);
    EXPECT_TRUE(SlotHolds(map)) << "the slot does not hold " << map.base << " whole";
    EXPECT_EQ(ReadSetting("Current Map"), map.Entry());
    EXPECT_NE(ReadSetting(kIdentityValue).value_or(""), "") << "no identity stored for " << map.base;
}

std::map<std::string, std::uint64_t> SlotTest::GameFiles() const {
    std::map<std::string, std::uint64_t> files;
    for (const std::string& name : ListFolder(m_gameDir, "*")) {
        if (name == "." || name == "..") continue;
        files[name] = FileSizeOf(m_gameDir + "\\" + name);
    }
    return files;
}

bool SlotTest::WaitForStagedFile(std::uint64_t minBytes) {
    return WaitUntil(
        [&] {
            // The folder is listed afresh on each poll, so a file that appears, grows or is
            // renamed meanwhile is judged by its current name and size.
            for (const auto& [name, size] : GameFiles())
                if (!IsSlotOrLock(name) && size >= minBytes) return true;
            return false;
        },
        30000, 1);
}

void SlotTest::ExpectOnlySlotAndLock() const {
    std::set<std::string> left;
    for (const auto& file : GameFiles())
        if (!IsSlotOrLock(file.first)) left.insert(file.first);
    // The streamed text is evaluated only when the check fails, that is when the set has an
    // element, so begin() is never dereferenced on an empty set.
    EXPECT_TRUE(left.empty()) << "left in the game folder: " << *left.begin();
}

std::string SlotTest::MapPath(const MapFiles& map, const char* extension) const {
    return m_mapDir + "\\" + map.base + "." + extension;
}

}  // namespace e2e
