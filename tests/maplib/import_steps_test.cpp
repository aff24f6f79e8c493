// An import ended abruptly after each of its steps, in a copy of this program: the repair
// afterwards (at start, in list, or by the next import) leaves every map whole, the earlier one or
// the new one once both its files are in place, and none of the import's own files but its lock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "maplib/import/import_record.h"
#include "maplib/import/import_steps.h"
#include "maplib/import/map_importer.h"
#include "maplib/platform/platform.h"
#include "tests/maplib/test_support.h"
#include "tests/maplib/zip_builder.h"

namespace {

const char kChildVariable[] = "MAPLIB_TESTS_IMPORT_CHILD";
const char kStepVariable[] = "MAPLIB_TESTS_IMPORT_STEP";
const char kCountVariable[] = "MAPLIB_TESTS_IMPORT_STEP_COUNT";
const char kSourceVariable[] = "MAPLIB_TESTS_IMPORT_SOURCE";
const char kMapDirVariable[] = "MAPLIB_TESTS_IMPORT_MAP_DIR";
const int kStoppedExitCode = 42;

using Files = std::map<std::string, std::string>;  // name: bytes

const Files kOldAlpha = {{"alpha.ini", "[Basic]\r\nName=Old Alpha\r\n"}, {"alpha.bin", "old alpha"}};
const Files kNewAlpha = {{"alpha.ini", "[Basic]\r\nName=New Alpha\r\n"},
                         {"alpha.bin", std::string(9000, 'A')}};
const Files kNewBeta = {{"beta.ini", "[Basic]\r\nName=Beta\r\n"}, {"beta.bin", std::string(7000, 'B')}};

ImportStep g_stopAt = ImportStep::Finished;
int g_stopAfterCount = 1;

void EndAbruptlyAtTheChosenStep(ImportStep step) {
    if (step == g_stopAt && --g_stopAfterCount == 0) std::_Exit(kStoppedExitCode);  // as a kill
}

// The part that runs in the copy; skipped in a plain run.
TEST(ImportStepChild, EndsAfterTheChosenStep) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs only in the copy";
    g_stopAt = static_cast<ImportStep>(std::atoi(std::getenv(kStepVariable)));
    g_stopAfterCount = std::atoi(std::getenv(kCountVariable));
    SetImportStepObserver(EndAbruptlyAtTheChosenStep);
    std::vector<std::string> sources;
    std::stringstream list(std::getenv(kSourceVariable));
    for (std::string path; std::getline(list, path, '|');) sources.push_back(path);
    MapImporter::Import(sources, std::getenv(kMapDirVariable), [](const std::string&) { return true; });
    FAIL() << "the step never came";
}

struct StepCase {
    ImportStep step;
    int count;  // stopped at the step's count-th time
    const char* name;
    bool alphaNew, betaNew;  // which maps are new once repaired
};

// Replacing alpha and bringing beta: four files staged, alpha's two moved aside, then alpha's
// and beta's placed (bin file first), then alpha's earlier files deleted.
const StepCase kSteps[] = {
    {ImportStep::RecordWritten, 1, "record written", false, false},
    {ImportStep::FileStaged, 1, "alpha ini staged", false, false},
    {ImportStep::FileStaged, 4, "beta bin staged", false, false},
    {ImportStep::StagedFlushed, 1, "staged flushed", false, false},
    {ImportStep::RecordPlacing, 1, "record of placing", false, false},
    {ImportStep::MovedAside, 1, "alpha ini aside", false, false},
    {ImportStep::MovedAside, 2, "alpha bin aside", false, false},
    {ImportStep::Placed, 1, "alpha bin placed", false, false},
    {ImportStep::Placed, 2, "alpha ini placed", true, false},
    {ImportStep::Placed, 3, "beta bin placed", true, false},
    {ImportStep::Placed, 4, "beta ini placed", true, true},
    {ImportStep::FolderFlushed, 1, "folder flushed", true, true},
    {ImportStep::AsideDeleted, 1, "alpha ini aside deleted", true, true},
    {ImportStep::AsideDeleted, 2, "alpha bin aside deleted", true, true},
    {ImportStep::Finished, 1, "finished", true, true},
};

class ImportStepTest : public testing::Test {
protected:
    std::string MapDir() const { return m_maps.path(); }

    // The pack, as an archive or as loose files in a folder of downloads (named by their .ini),
    // each as the list of paths the import is given.
    std::vector<std::vector<std::string>> Sources() {
        std::vector<ZipEntrySpec> entries;
        MakeFolder(m_downloads / "loose");
        for (const Files* files : {&kNewAlpha, &kNewBeta}) {
            for (const auto& [name, bytes] : *files) {
                entries.push_back(Entry("pack/" + name, bytes));
                WriteFile(platform::JoinPath(m_downloads / "loose", name), bytes);
            }
        }
        WriteFile(m_downloads / "pack.zip", BuildZip(entries));
        return {{m_downloads / "pack.zip"},
                {platform::JoinPath(m_downloads / "loose", "alpha.ini"),
                 platform::JoinPath(m_downloads / "loose", "beta.ini")}};
    }

    void RunStoppedAt(const std::vector<std::string>& sources, const StepCase& c) {
        std::string list;
        for (const std::string& path : sources) list += (list.empty() ? "" : "|") + path;
        SetEnvironment(kStepVariable, std::to_string(static_cast<int>(c.step)));
        SetEnvironment(kCountVariable, std::to_string(c.count));
        SetEnvironment(kSourceVariable, list);
        SetEnvironment(kMapDirVariable, MapDir());
        const int exitCode = RunCopyOfThisProgram(m_copies / (std::string(kTestProgramName) + kProgramSuffix),
                                                  {"--gtest_filter=ImportStepChild.*"}, kChildVariable);
        ASSERT_EQ(exitCode, kStoppedExitCode);
    }

    // Every file of the map folder but the lock, with its bytes.
    Files MapFolder() const {
        Files files;
        for (const std::string& name : FolderNamesInSystemOrder(MapDir())) {
            if (name == "." || name == ".." || name == MapImporter::kLockFileName) continue;
            files[name] = ReadFile(platform::JoinPath(MapDir(), name)).value_or("(not a file)");
        }
        return files;
    }
    static Files Both(const Files& a, const Files& b) {
        Files both = a;
        both.insert(b.begin(), b.end());
        return both;
    }
    void Put(const Files& files) {
        for (const auto& [name, bytes] : files) WriteFile(platform::JoinPath(MapDir(), name), bytes);
    }

    TempDir m_downloads, m_maps, m_copies;
};

std::string Names(const Files& files) {
    std::string names;
    for (const auto& [name, bytes] : files) names += name + " ";
    return names;
}

TEST_F(ImportStepTest, ImportEndedAfterAnyStepIsRepairedToWholeMaps) {
    for (const std::vector<std::string>& source : Sources()) {
        for (const StepCase& c : kSteps) {
            SCOPED_TRACE(std::string(c.name) + ", from " + source.front());
            EmptyFolder(MapDir());
            Put(kOldAlpha);
            RunStoppedAt(source, c);
            const bool finished = c.step == ImportStep::Finished;
            EXPECT_EQ(MapImporter::Repair(MapDir()), finished ? MapImporter::RepairResult::NothingToDo
                                                              : MapImporter::RepairResult::Repaired);
            EXPECT_EQ(MapImporter::Repair(MapDir()), MapImporter::RepairResult::NothingToDo);
            const Files expected = Both(c.alphaNew ? kNewAlpha : kOldAlpha, c.betaNew ? kNewBeta : Files{});
            const Files left = MapFolder();
            EXPECT_TRUE(left == expected) << "left: " << Names(left) << "expected: " << Names(expected);
        }
    }
}

// The next import repairs first, under the same lock, then imports as usual: nothing it left is
// taken for a map of other contents.
TEST_F(ImportStepTest, NextImportRepairsWhatTheStoppedOneLeft) {
    const std::vector<std::string> archive = Sources().front();
    for (const StepCase& c : {kSteps[7], kSteps[9]}) {
        SCOPED_TRACE(c.name);
        EmptyFolder(MapDir());
        Put(kOldAlpha);
        RunStoppedAt(archive, c);
        std::vector<std::string> questions;
        const MapImporter::Result result =
            MapImporter::Import(archive, MapDir(), [&](const std::string& name) {
                questions.push_back(name);
                return false;
            });
        EXPECT_TRUE(result.refusals.empty()) << result.refusals.front();
        const Files left = MapFolder();
        if (c.alphaNew) {
            EXPECT_EQ(result.importedBases, (std::vector<std::string>{"alpha", "beta"}));
            EXPECT_TRUE(questions.empty());
            EXPECT_TRUE(left == Both(kNewAlpha, kNewBeta)) << Names(left);
        } else {
            EXPECT_EQ(result.importedBases, std::vector<std::string>{"beta"});
            EXPECT_EQ(questions, std::vector<std::string>{"alpha"});
            EXPECT_TRUE(left == Both(kOldAlpha, kNewBeta)) << Names(left);
        }
    }
}

// A record planted with names outside the map folder, or of files that are not the import's own,
// is kept aside and never acted on.
TEST_F(ImportStepTest, ARecordThatIsNotTheImportsOwnIsNeverActedOn) {
    const std::string outside = m_downloads / "precious.ini";
    const std::string record = platform::JoinPath(MapDir(), import_files::kRecord);
    const char* const plants[] = {
        "Pellorin import record 1\nplacing\n../precious.ini\t../precious.ini.1.pellorin-import\t\t1\t1\n"
        "alpha.bin\talpha.bin.1.pellorin-import\t\t1\t1\n",
        "Pellorin import record "
        "1\nstaging\nalpha.ini\talpha.ini\t\t1\t1\nalpha.bin\talpha.bin.x.pellorin-import\t\t1\t1\n",
        "not a record at all",
    };
    for (const char* plant : plants) {
        SCOPED_TRACE(plant);
        EmptyFolder(MapDir());
        Put(kOldAlpha);
        WriteFile(outside, "precious");
        WriteFile(record, plant);
        EXPECT_EQ(MapImporter::Repair(MapDir()), MapImporter::RepairResult::Repaired);
        EXPECT_EQ(ReadFile(outside), "precious");
        EXPECT_TRUE(MapFolder() ==
                    Both(kOldAlpha, {{std::string(import_files::kRecord) + ".damaged", plant}}))
            << Names(MapFolder());
    }
}

}  // namespace
