// One change of the game folder at a time across processes: a copy of this program holds the
// folder's lock; installs, Kill and repair meanwhile change nothing; once the holder is killed,
// its lock is gone.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "maplib/slot/game_folder_lock.h"
#include "maplib/slot/slot_journal.h"
#include "maplib/platform/system_error.h"
#include "tests/maplib/installer_fixture.h"

namespace {

// Runs the folder lock between two processes. The fixture starts a copy of this test program that
// runs just the holder test: the copy takes the lock, writes a mark file and sleeps, while the
// parent waits for the mark before it tries anything on the folder. Folder and mark path reach the
// copy through environment variables, so they are set before it starts. The probe test plays the
// parent's part alone, beside a holder started from outside.
const char kHolderVariable[] = "MAPLIB_TESTS_LOCK_HOLDER";
const char kHoldDirVariable[] = "MAPLIB_TESTS_HOLD_DIR";
const char kHeldMarkVariable[] = "MAPLIB_TESTS_HELD_MARK";
const char kBusyText[] =
    "Another copy of Pellorin is changing the game folder. Try again when it has finished.";

// Looks every 20 ms and gives up after 60 seconds, so a copy that never got its lock fails the
// test instead of hanging it.
bool WaitUntilThere(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ReadFile(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The part that runs in the copy: takes the lock, says so, and holds it until it is ended (or
// the mark is deleted). Also started by lock_across_wine.sh, natively or under Wine.
TEST(GameFolderLockHolder, HoldsTheLockUntilEnded) {
    if (!std::getenv(kHolderVariable)) GTEST_SKIP() << "runs only in the copy";
    GameFolderLock lock;
    ASSERT_EQ(lock.Acquire(std::getenv(kHoldDirVariable), 0), GameFolderLock::Result::Acquired);
    const std::string mark = std::getenv(kHeldMarkVariable);
    // Written only after the ASSERT above has passed, so whoever sees the mark knows that the lock
    // is held.
    WriteFile(mark, "held");
    // A copy whose parent has gone ends by itself after two minutes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (ReadFile(mark) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Started by lock_across_wine.sh while the other build's holder runs.
TEST(GameFolderLockProbe, FindsTheFolderBusy) {
    const char* dir = std::getenv("MAPLIB_TESTS_PROBE_DIR");
    if (!dir) GTEST_SKIP() << "runs only beside a holder";
    GameFolderLock lock;
    EXPECT_EQ(lock.Acquire(dir, 0), GameFolderLock::Result::Busy);
}

class GameFolderLockTest : public InstallerTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value;
    // after a failed start the caller still gets the pointer.
    std::unique_ptr<RunningCopy> StartHolder() {
        SetEnvironment(kHoldDirVariable, ExeDir());
        SetEnvironment(kHeldMarkVariable, m_copies / "held");
        auto holder = std::make_unique<RunningCopy>(
            m_copies / (std::string(kTestProgramName) + kProgramSuffix),
            std::vector<std::string>{"--gtest_filter=GameFolderLockHolder.*"}, kHolderVariable);
        EXPECT_TRUE(holder->Started());
        EXPECT_TRUE(WaitUntilThere(m_copies / "held"));
        return holder;
    }

    // Kept apart from the game folder, so that the copied program and the mark do not show up in
    // the folder listings compared below.
    TempDir m_copies;
};

TEST_F(GameFolderLockTest, WhileAnotherProcessHoldsTheLockNothingChangesAndAfterItsKillAllWorks) {
    MakeMap("newmap1", "New");
    MakeOldSlot();
    const std::string leftover = m_game / slot_files::StagedName(0);  // as a stopped install leaves it
    WriteFile(leftover, "staged");
    {
        const auto holder = StartHolder();
        const InstallOutcome installed = Install("newmap1  :  New");
        EXPECT_EQ(installed.kind, InstallOutcome::Busy);
        EXPECT_EQ(installed.message, kBusyText);
        EXPECT_EQ(installed.style, MessageStyle::Exclamation);
        const KillOutcome removed = MapInstaller::Kill(ExeDir(), m_store);
        EXPECT_EQ(removed.kind, KillOutcome::Busy);
        EXPECT_EQ(removed.message, kBusyText);
        EXPECT_EQ(removed.style, MessageStyle::Exclamation);
        EXPECT_EQ(MapInstaller::Repair(ExeDir(), m_store), MapInstaller::RepairResult::Busy);
        EXPECT_TRUE(ReadFile(leftover));
        // Taken away for the slot check and put back after it, so that the install further down
        // has a leftover to clear.
        std::remove(leftover.c_str());
        ExpectSlotUnchanged(true);
        WriteFile(leftover, "staged");
        holder->Kill();
    }
    EXPECT_EQ(Install("newmap1  :  New").kind, InstallOutcome::Installed);
    ExpectSlotHolds("newmap1.ini", "newmap1.bin");
    EXPECT_FALSE(ReadFile(leftover));
    // The lock file outlives the lock: its presence in the folder does not mean that anybody holds
    // it.
    EXPECT_EQ(FolderNames(ExeDir()),
              (std::vector<std::string>{".pellorin.lock", "scm01ea.bin", "scm01ea.ini"}));
}

TEST_F(GameFolderLockTest, RepairWithNothingToDoLeavesTheFolderAlone) {
    MakeOldSlot();
    EXPECT_EQ(MapInstaller::Repair(ExeDir(), m_store), MapInstaller::RepairResult::NothingToDo);
    EXPECT_EQ(MapInstaller::Repair("", m_store), MapInstaller::RepairResult::NothingToDo);
    // No .pellorin.lock in the list: a repair that finds nothing to do does not leave even the
    // lock file behind.
    EXPECT_EQ(FolderNames(ExeDir()), (std::vector<std::string>{"scm01ea.bin", "scm01ea.ini"}));
    ExpectSlotUnchanged(true);
}

TEST_F(GameFolderLockTest, LockOfAMissingFolderFailsWithTheSystemsText) {
    GameFolderLock lock;
    EXPECT_EQ(lock.Acquire(m_game / "missing", 0), GameFolderLock::Result::Failed);
    EXPECT_EQ(SystemText(LastSystemError()), SystemText(kPathNotFound));
}

}  // namespace
