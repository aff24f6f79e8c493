// Import failures shown natively: a process that runs out of memory while unpacking a pair.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "maplib/import/map_importer.h"
#include "tests/maplib/test_support.h"
#include "tests/maplib/zip_builder.h"

namespace {

// In a child whose address space is capped below the pair's size, the import refuses the pair
// with the memory message and writes nothing; the child's exit code tells the parent.
TEST(ImporterPosixTest, RunningOutOfMemoryRefusesThePairAndWritesNothing) {
    TempDir downloads, maps;
    const std::string archive = downloads / "huge.zip";
    WriteFile(archive, BuildZip({Entry("huge.ini", "[Basic]\r\nName=Huge\r\n"),
                                 Entry("huge.bin", std::string(std::size_t{200} << 20, '\0'))}));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit = {std::size_t{160} << 20, std::size_t{160} << 20};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        const MapImporter::Result result = MapImporter::Import({archive}, maps.path(), {});
        const bool refused = result.importedBases.empty() &&
                             result.refusals == std::vector<std::string>{MapImporter::Text(
                                                    MapImporter::kNoMemoryText, {"huge", archive})};
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FolderNames(maps.path()), std::vector<std::string>{});
}

}  // namespace
