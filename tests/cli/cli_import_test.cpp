// Imports as several programs meet them, natively and under Wine: two imports of one map at once,
// round after round, each leaving one whole pair of one of them; an import while another holds
// the map folder.
#include <map>

#include "maplib/platform/file_lock.h"
#include "maplib/platform/platform.h"
#include "tests/cli/cli_import_fixture.h"
#include "tests/maplib/zip_builder.h"

namespace {

#ifdef _WIN32
const int kRounds = 4;  // each Wine process costs a good part of a second to start
#else
const int kRounds = 25;
#endif

class ConcurrentImport : public CliImportTest {
protected:
    // The map alpha in version v: an .ini and a .bin of 2 MiB whose every byte tells the version.
    static Files Version(char v) {
        return {{"alpha.ini", "[Basic]\r\nName=Alpha " + std::string(1, v) + "\r\n"},
                {"alpha.bin", std::string(std::size_t{2} << 20, v)}};
    }
    std::string Archive(char v) {
        const std::string path = m_root / (std::string("v") + v + ".zip");
        std::vector<ZipEntrySpec> entries;
        for (const auto& [name, bytes] : Version(v)) entries.push_back(Entry("pack/" + name, bytes, 0));
        WriteFile(path, BuildZip(entries));
        return path;
    }
};

// Both ran to their end, or one of them waited and then said the folder was busy; the folder
// holds one of the two versions whole, and nothing else.
TEST_F(ConcurrentImport, TwoImportsOfOneMapLeaveOneWholePair) {
    SetFolders();
    const std::string archives[2] = {Archive('0'), Archive('1')};
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EmptyFolder(m_maps);
        CliProcess first({"import", "--replace", archives[round % 2]});
        CliProcess second({"import", "--replace", archives[1 - round % 2]});
        for (CliRun run : {first.Wait(), second.Wait()}) {
            if (run.exitCode == 4) {
                EXPECT_EQ(Lines(run.err), std::string("pellorin-cli: ") + MapImporter::kBusyText + "\n");
            } else {
                EXPECT_EQ(run.exitCode, 0) << run.err;
                EXPECT_EQ(Lines(run.out), "Imported alpha\n");
            }
        }
        const Files left = MapFolder();
        EXPECT_TRUE(left == Version('0') || left == Version('1')) << [&] {
            std::string names;
            for (const auto& [name, bytes] : left) names += name + " (" + bytes.substr(0, 12) + "...) ";
            return names;
        }();
    }
}

// While another import holds the map folder, an import waits a short while, then says the folder
// is busy and writes nothing; list still lists, without putting anything right.
TEST_F(ConcurrentImport, AHeldMapFolderIsBusyForImportAndLeftAloneByList) {
    SetFolders();
    const std::string archive = Archive('1');
    for (const auto& [name, bytes] : Version('0')) WriteFile(platform::JoinPath(m_maps, name), bytes);
    platform::FileLock held;
    ASSERT_EQ(held.Acquire(platform::JoinPath(m_maps, MapImporter::kLockFileName), 0),
              platform::FileLock::Result::Acquired);
    const CliRun run = RunCli({"import", "--replace", archive});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(Lines(run.err), std::string("pellorin-cli: ") + MapImporter::kBusyText + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(MapFolder() == Version('0'));
    const CliRun list = RunCli({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(Lines(list.out), "alpha  :  Alpha 0\n");
}

}  // namespace
