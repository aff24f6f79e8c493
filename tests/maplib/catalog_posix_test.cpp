// The catalogue outside Windows: names beyond A to Z, and a read error part way through a scan.
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include "maplib/map_catalog.h"
#include "maplib/names/map_names.h"
#include "maplib/platform/system_error.h"
#include "tests/maplib/test_support.h"

namespace {

TEST(MapCatalogPosix, LowerCasesOnlyAToZSoUtf8NamesStayIntact) {
    EXPECT_EQ(map_names::ListedBase("\xC3\x84"
                                    "BC-\xC3\x9F.ini"),
              "\xC3\x84"
              "bc-\xC3\x9F");
    TempDir dir;
    WriteFile(dir / "\xC3\x84RGER.INI", "Name=\xC3\x84rger\n");
    EXPECT_EQ(MapCatalog::Scan(dir.path()).m_entries, std::vector<MapEntry>{"\xC3\x84rger  :  \xC3\x84rger"});
}

// Reading /proc/self/mem from its start fails with EIO: a real read error, not the end of a file.
void MakeUnreadableIni(const std::string& path) { ASSERT_EQ(symlink("/proc/self/mem", path.c_str()), 0); }

TEST(MapCatalogPosix, ReadErrorRaisesFileReadError) {
    TempDir dir;
    MakeUnreadableIni(dir / "broken.ini");
    try {
        MapCatalog::ReadTitle(dir / "broken.ini");
        FAIL() << "no FileReadError";
    } catch (const FileReadError& error) {
        EXPECT_EQ(error.code(), static_cast<unsigned long>(EIO));
        EXPECT_EQ(error.path(), dir / "broken.ini");
    }
}

TEST(MapCatalogPosix, ReadErrorEndsTheScanAndKeepsTheEntriesHandedOverBefore) {
    TempDir dir;
    const char* const maps[] = {"map1", "map2", "map3", "map4", "map5", "map6"};
    for (const char* map : maps) WriteFile(dir / (std::string(map) + ".ini"), "");
    MakeUnreadableIni(dir / "broken.ini");
    std::vector<MapEntry> before;
    for (const std::string& name : FolderNamesInSystemOrder(dir.path())) {
        if (name == "broken.ini") break;
        before.push_back(name.substr(0, name.size() - 4));
    }
    std::vector<MapEntry> handedOver;
    EXPECT_THROW(
        MapCatalog::Scan(dir.path(), [&](const MapEntry& e, const std::string&) { handedOver.push_back(e); }),
        FileReadError);
    EXPECT_EQ(handedOver, before);
}

}  // namespace
