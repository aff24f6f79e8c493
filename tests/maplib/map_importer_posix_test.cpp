// Import limits shown natively: a pair larger than the process may hold in memory streams to disk
// whole, and on a small disk a pair that would not fit is refused before anything is written, as
// is a member that unpacks to more than its header declares.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "maplib/import/import_record.h"
#include "maplib/import/map_importer.h"
#include "tests/maplib/test_support.h"
#include "tests/maplib/zip_builder.h"

namespace {

const char kIni[] = "[Basic]\r\nName=Huge\r\n";

std::vector<std::string> MapFolderNames(const std::string& dir) {
    std::vector<std::string> names = FolderNames(dir);
    names.erase(std::remove(names.begin(), names.end(), MapImporter::kLockFileName), names.end());
    return names;
}

// In a child whose address space is capped well below the pair's size, the import writes the
// pair whole; the child's exit code tells the parent.
TEST(ImporterPosixTest, APairLargerThanTheProcessMayHoldImportsWhole) {
    TempDir downloads, maps;
    const std::string archive = downloads / "huge.zip";
    const std::size_t binSize = std::size_t{300} << 20;
    std::string pattern;
    for (int i = 0; i < 251; ++i) pattern += static_cast<char>(i);
    std::string bin;
    bin.reserve(binSize);
    while (bin.size() < binSize) bin += pattern.substr(0, std::min(pattern.size(), binSize - bin.size()));
    WriteFile(archive, BuildZip({Entry("huge.ini", kIni), Entry("huge.bin", bin)}));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit = {std::size_t{160} << 20, std::size_t{160} << 20};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        const MapImporter::Result result = MapImporter::Import({archive}, maps.path(), {});
        _exit(result.importedBases == std::vector<std::string>{"huge"} && result.refusals.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(MapFolderNames(maps.path()), (std::vector<std::string>{"huge.bin", "huge.ini"}));
    EXPECT_TRUE(ReadFile(maps / "huge.bin") == bin);
}

// A map folder on a file system of 8 MiB of its own (a tmpfs, mounted as root).
class SmallDisk : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0 || mount("tmpfs", m_maps.path().c_str(), "tmpfs", 0, "size=8m") != 0)
            GTEST_SKIP() << "a file system of its own needs root";
        m_mounted = true;
    }
    void TearDown() override {
        if (m_mounted) umount(m_maps.path().c_str());
    }

    TempDir m_downloads, m_maps;
    bool m_mounted = false;
};

TEST_F(SmallDisk, APairThatWouldNotFitOrUnpacksPastItsSizeIsRefusedAndNothingIsLeft) {
    const std::string big(std::size_t{12} << 20, 'b');
    const std::string small(1000, 's');
    const struct {
        const char* what;
        std::vector<ZipEntrySpec> entries;
        std::string refusal;  // "%Z" stands for the archive
    } cases[] = {
        {"larger than the free space",
         {Entry("big.ini", kIni), Entry("big.bin", big)},
         MapImporter::Text(MapImporter::kNoSpaceText, {"big", "13", "8"})},
        {"declared small, unpacking to more than the disk holds",
         {Entry("bomb.ini", kIni), With(Entry("bomb.bin", big), [](ZipEntrySpec& e) { e.size = 1000; })},
         MapImporter::Text(
             MapImporter::kDamagedMemberText,
             {"bomb", "bomb.bin", "%Z", "its compressed data is damaged or does not match its size"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = m_downloads / "pack.zip";
        WriteFile(archive, BuildZip(c.entries));
        const MapImporter::Result result = MapImporter::Import({archive}, m_maps.path(), {});
        std::string refusal = c.refusal;
        if (refusal.find("%Z") != std::string::npos) refusal.replace(refusal.find("%Z"), 2, archive);
        EXPECT_EQ(result.refusals, std::vector<std::string>{refusal});
        EXPECT_TRUE(result.importedBases.empty());
        EXPECT_EQ(MapFolderNames(m_maps.path()), std::vector<std::string>{});
    }
    // Still room for a pair that fits.
    const std::string archive = m_downloads / "fits.zip";
    WriteFile(archive, BuildZip({Entry("fits.ini", kIni), Entry("fits.bin", small)}));
    EXPECT_EQ(MapImporter::Import({archive}, m_maps.path(), {}).importedBases,
              std::vector<std::string>{"fits"});
}

}  // namespace
