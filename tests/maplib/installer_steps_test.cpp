// An install or a Kill ended abruptly after each of its steps, in a copy of this program: the
// repair afterwards leaves one whole pair (the earlier one, or the new one once both are in
// place), nothing else, and Current Map naming what the slot holds.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "maplib/slot/install_steps.h"
#include "maplib/slot/slot_journal.h"
#include "tests/maplib/installer_fixture.h"

namespace {

// The parent test prepares the folders, hands the kind of change, the step and both paths to a
// copy of itself through environment variables, and lets the copy run just the InstallStepChild
// test. There the real Install or Kill runs with an observer that exits the process at the chosen
// step. The parent demands that exit code, calls Repair on the same game folder and compares files
// and settings with what the step tables expect. Both processes must see the same stored settings,
// because the copy makes its own SettingsStore and the parent reads the result through m_store.
const char kChildVariable[] = "MAPLIB_TESTS_STEP_CHILD";
const char kStepVariable[] = "MAPLIB_TESTS_STOP_STEP";
const char kChangeVariable[] = "MAPLIB_TESTS_CHANGE";
const char kMapDirVariable[] = "MAPLIB_TESTS_MAP_DIR";
const char kExeDirVariable[] = "MAPLIB_TESTS_EXE_DIR";
// Differs from the 0 and 1 that a gtest run returns, so a stop at the chosen step can't be
// mistaken for a copy that passed, skipped or failed.
const int kStoppedExitCode = 42;
const char kNewMap[] = "newmap1";
const char kNewEntry[] = "newmap1  :  New Map";

InstallStep g_stopAfter = InstallStep::Finished;

// Gives 0 for a file that does not exist yet as well, so the polling loop can ask before the copy
// has created it; the error_code overload keeps file_size from throwing.
std::uintmax_t ReadFileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Tested for equality, so a value that matches no step, such as -1, lets the change run on to its
// end.
void EndAbruptlyAfterTheChosenStep(InstallStep step) {
    if (step == g_stopAfter) std::_Exit(kStoppedExitCode);  // no clean-up of any kind, as a kill
}

// The part that runs in the copy; skipped in a plain run.
TEST(InstallStepChild, EndsAfterTheChosenStep) {
    // Without this guard a plain run would go on to pass null pointers from getenv to atoi and
    // std::string, which is undefined.
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs only in the copy";
    // The step travels as its decimal enum value; the numbering agrees on both sides because the
    // copy is the same program.
    g_stopAfter = static_cast<InstallStep>(std::atoi(std::getenv(kStepVariable)));
    SetInstallStepObserver(EndAbruptlyAfterTheChosenStep);
    SettingsStore store;
    const std::string exeDir = std::getenv(kExeDirVariable);
    if (std::string(std::getenv(kChangeVariable)) == "install") {
        MapInstaller::Install(MapSelection{kNewEntry, kNewMap}, "", false, std::getenv(kMapDirVariable),
                              exeDir, store);
    } else {
        MapInstaller::Kill(exeDir, store);
    }
    // Reached when the change returned without reporting the step, for instance after an early
    // refusal; the parent then sees an exit code other than 42.
    FAIL() << "the step never came";
}

struct StepCase {
    InstallStep step;
    const char* name;
    bool newInPlace;  // the change's result counts once this step is done
};

// The turning point is BinPlaced. A stop at IniPlaced must be rolled back to the earlier slot and
// Current Map; a stop at BinPlaced must be carried forward to the new pair and the new entry,
// although the settings are saved one step later.
const StepCase kInstallSteps[] = {
    {InstallStep::IniStaged, "ini staged", false},
    {InstallStep::BinStaged, "bin staged", false},
    {InstallStep::JournalWritten, "journal written", false},
    {InstallStep::IniMovedAside, "ini aside", false},
    {InstallStep::BinMovedAside, "bin aside", false},
    {InstallStep::IniPlaced, "ini placed", false},
    {InstallStep::BinPlaced, "bin placed", true},
    {InstallStep::SettingsSaved, "settings saved", true},
    {InstallStep::IniAsideDeleted, "ini aside deleted", true},
    {InstallStep::BinAsideDeleted, "bin aside deleted", true},
    {InstallStep::Finished, "finished", true},
};

// A removal stages and places nothing, so it turns at BinMovedAside: with both files aside the
// repair completes the removal, with just the .ini aside it brings the pair back.
const StepCase kRemoveSteps[] = {
    {InstallStep::JournalWritten, "journal written", false},
    {InstallStep::IniMovedAside, "ini aside", false},
    {InstallStep::BinMovedAside, "bin aside", true},
    {InstallStep::SettingsSaved, "settings saved", true},
    {InstallStep::IniAsideDeleted, "ini aside deleted", true},
    {InstallStep::BinAsideDeleted, "bin aside deleted", true},
    {InstallStep::Finished, "finished", true},
};

class InstallStepTest : public InstallerTest {
protected:
    // Runs the change in a copy of this program that ends itself after the step.
    void RunStoppedAfter(const char* change, InstallStep step) {
        // The copy reads these four with getenv, so they must be set before it starts.
        SetEnvironment(kStepVariable, std::to_string(static_cast<int>(step)));
        SetEnvironment(kChangeVariable, change);
        SetEnvironment(kMapDirVariable, MapDir());
        SetEnvironment(kExeDirVariable, ExeDir());
        // The executable goes into a folder of its own, since the listings of the game folder are
        // compared exactly.
        const int exitCode = RunCopyOfThisProgram(m_copies / (std::string(kTestProgramName) + kProgramSuffix),
                                                  {"--gtest_filter=InstallStepChild.*"}, kChildVariable);
        ASSERT_EQ(exitCode, kStoppedExitCode);
    }

    // Repairs what the stopped change left and checks the slot holds one whole pair and nothing else.
    void ExpectRepairedTo(bool newInPlace, bool finished, bool newIsEmpty) {
        // Looked up before the first Repair, after which the folder may hold nothing but slot
        // files. A stop at IniStaged leaves no journal, yet Repair must still report Repaired.
        const bool journalLeft = ReadFile(m_game / slot_files::kJournal).has_value();
        EXPECT_EQ(journalLeft, !finished && m_journalExpected);
        EXPECT_EQ(MapInstaller::Repair(ExeDir(), m_store),
                  finished ? MapInstaller::RepairResult::NothingToDo : MapInstaller::RepairResult::Repaired);
        // The second call proves that the first one left a settled state and not something to
        // repair again.
        EXPECT_EQ(MapInstaller::Repair(ExeDir(), m_store), MapInstaller::RepairResult::NothingToDo);
        if (!newInPlace) {
            ExpectSlotUnchanged(m_hadOldSlot);
            EXPECT_EQ(m_store.LoadCurrentMapFile(), "");
        } else if (newIsEmpty) {
            // The entry and its identity must go together with the files, or Current Map would
            // name a map that the slot no longer holds.
            EXPECT_EQ(GameFolderNames(), std::vector<std::string>{});
            EXPECT_EQ(m_store.LoadCurrentMap(), "");
            EXPECT_EQ(m_store.LoadCurrentMapFile(), "");
        } else {
            EXPECT_EQ(GameFolderNames(), (std::vector<std::string>{"scm01ea.bin", "scm01ea.ini"}));
            EXPECT_EQ(ReadFile(m_game / "SCM01EA.ini"), ReadFile(m_maps / (std::string(kNewMap) + ".ini")));
            EXPECT_EQ(ReadFile(m_game / "SCM01EA.bin"), BinContents(kNewMap));
            EXPECT_EQ(m_store.LoadCurrentMap(), kNewEntry);
            const auto identity = MapInstaller::StoredInstalledMap(m_store);
            ASSERT_TRUE(identity);
            EXPECT_EQ(identity->fileBase, kNewMap);
        }
    }

    TempDir m_copies;
    bool m_hadOldSlot = false;
    // Whether the stopped change got as far as its journal; a test sets this and m_hadOldSlot
    // before ExpectRepairedTo reads them.
    bool m_journalExpected = false;
};

// Eleven steps over two starting states make 22 runs of the copy. The steps that move files aside
// must be reported for an empty slot too, since each run has to end with the chosen exit code.
TEST_F(InstallStepTest, InstallEndedAfterAnyStepIsRepairedToOneWholePair) {
    for (const bool hadOldSlot : {true, false}) {
        for (const StepCase& c : kInstallSteps) {
            SCOPED_TRACE(std::string(c.name) + (hadOldSlot ? ", over an old slot" : ", into an empty slot"));
            ResetFolders();
            MakeMap(kNewMap, "New Map");
            if (hadOldSlot) MakeOldSlot();
            m_hadOldSlot = hadOldSlot;
            m_journalExpected = c.step != InstallStep::IniStaged && c.step != InstallStep::BinStaged;
            RunStoppedAfter("install", c.step);
            ExpectRepairedTo(c.newInPlace, c.step == InstallStep::Finished, false);
        }
    }
}

// The journal is expected in each unfinished case, because a removal has no step before
// JournalWritten.
TEST_F(InstallStepTest, KillEndedAfterAnyStepIsRepairedToBothOrNeither) {
    for (const StepCase& c : kRemoveSteps) {
        SCOPED_TRACE(c.name);
        ResetFolders();
        MakeOldSlot();
        m_hadOldSlot = true;
        m_journalExpected = true;
        RunStoppedAfter("remove", c.step);
        ExpectRepairedTo(c.newInPlace, c.step == InstallStep::Finished, true);
    }
}

// The next install or Kill repairs first, under the same lock, then does its own work.
TEST_F(InstallStepTest, NextChangeRepairsWhatTheStoppedOneLeft) {
    MakeMap(kNewMap, "New Map");
    MakeOldSlot();
    RunStoppedAfter("install", InstallStep::BinMovedAside);  // neither slot file in place
    // Killed rather than SlotEmpty shows that the repair came first: at the stop neither slot file
    // was in place, so the old pair had to return before it could be deleted.
    const KillOutcome removed = MapInstaller::Kill(ExeDir(), m_store);
    EXPECT_EQ(removed.kind, KillOutcome::Killed) << removed.message;
    EXPECT_EQ(GameFolderNames(), std::vector<std::string>{});

    MakeOldSlot();
    RunStoppedAfter("remove", InstallStep::IniMovedAside);  // half the slot aside
    EXPECT_EQ(InstallSelection(MapSelection{kNewEntry, kNewMap}).kind, InstallOutcome::Installed);
    ExpectSlotHolds(std::string(kNewMap) + ".ini", std::string(kNewMap) + ".bin");
    EXPECT_EQ(m_store.LoadCurrentMap(), kNewEntry);
}

// Killed from outside while it copies a large .bin, at no step boundary: the same repair.
TEST_F(InstallStepTest, InstallKilledWhileCopyingALargeBinIsRepairedToOneWholePair) {
    MakeOldSlot();
    WriteFile(m_maps / (std::string(kNewMap) + ".ini"), "[Basic]\nName=New Map\n");
    // 300 << 20 is 314,572,800 bytes, meant to keep the copy writing long enough for the poll
    // below to catch it.
    WriteFile(m_maps / (std::string(kNewMap) + ".bin"), std::string(std::size_t{300} << 20, 'b'));
    SetEnvironment(kStepVariable, "-1");  // no step ends it
    SetEnvironment(kChangeVariable, "install");
    SetEnvironment(kMapDirVariable, MapDir());
    SetEnvironment(kExeDirVariable, ExeDir());
    const std::string staged = m_game / slot_files::StagedName(1);
    bool seenCopying = false;
    {
        RunningCopy child(m_copies / (std::string(kTestProgramName) + kProgramSuffix),
                          {"--gtest_filter=InstallStepChild.*"}, kChildVariable);
        ASSERT_TRUE(child.Started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // A size above zero means that copying has begun. The deadline turns a copy that never
        // gets there into a failed assertion instead of an endless loop.
        while (!(seenCopying = ReadFileSize(staged) > 0) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        child.Kill();
    }
    // Asserted after the kill, so that a missed start does not skip ending the copy.
    ASSERT_TRUE(seenCopying);
    EXPECT_EQ(MapInstaller::Repair(ExeDir(), m_store), MapInstaller::RepairResult::Repaired);
    EXPECT_EQ(GameFolderNames(), (std::vector<std::string>{"scm01ea.bin", "scm01ea.ini"}));
    // Between the last poll and the kill the copy may have got past placing both files, so either
    // result is valid; Current Map tells which one to check.
    if (m_store.LoadCurrentMap() == kNewEntry) {
        EXPECT_EQ(ReadFile(m_game / "SCM01EA.bin")->size(), std::size_t{300} << 20);
    } else {
        ExpectSlotUnchanged(true);
    }
}

}  // namespace
