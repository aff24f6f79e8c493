// Import failures that need Windows: a map file held open by another program while the player
// chose to replace the map.
#include <windows.h>

#include <gtest/gtest.h>

#include "maplib/import/map_importer.h"
#include "tests/maplib/test_support.h"
#include "tests/maplib/zip_builder.h"

namespace {

// Checks that an import which may not write one file of a map leaves both as they were. The loop
// holds each file in turn, because a map is a pair: an ini replaced before the bin is refused
// would leave a mixed map.
TEST(ImporterWinTest, AMapFileHeldOpenIsNotReplacedAndNothingIsLeft) {
    TempDir downloads, maps;
    const std::string archive = downloads / "dune.zip";
    WriteFile(archive,
              BuildZip({Entry("dune.ini", "[Basic]\r\nName=New\r\n"), Entry("dune.bin", "new bin")}));
    for (const char* held : {"dune.ini", "dune.bin"}) {
        SCOPED_TRACE(held);
        WriteFile(maps / "dune.ini", "[Basic]\r\nName=Old\r\n");
        WriteFile(maps / "dune.bin", "old bin");
        // A share mode of 0 refuses other opens of the file while this handle lives, which is
        // where the expected ERROR_SHARING_VIOLATION comes from.
        const HANDLE file = CreateFileA((maps / held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const MapImporter::Result result =
            MapImporter::Import({archive}, maps.path(), [](const std::string&) { return true; });
        // Closed before the checks, since ReadFile below could not open a file that is still held.
        CloseHandle(file);
        EXPECT_EQ(result.refusals,
                  std::vector<std::string>{MapImporter::Text(MapImporter::kWriteFailedText,
                                                             {"dune", SystemText(ERROR_SHARING_VIOLATION)})});
        EXPECT_TRUE(result.importedBases.empty());
        // The full listing would also show a temporary copy left behind; only the lock file may
        // stay.
        EXPECT_EQ(FolderNames(maps.path()),
                  (std::vector<std::string>{MapImporter::kLockFileName, "dune.bin", "dune.ini"}));
        EXPECT_EQ(ReadFile(maps / "dune.ini"), "[Basic]\r\nName=Old\r\n");
        EXPECT_EQ(ReadFile(maps / "dune.bin"), "old bin");
    }
}

}  // namespace
