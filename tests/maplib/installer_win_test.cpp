// Installer failures that need Windows: slot files held open by another program, the root folder,
// and the system's own error texts.
#include <windows.h>

#include <memory>

#include "maplib/slot/install_steps.h"
#include "maplib/platform/system_error.h"
#include "tests/maplib/installer_fixture.h"

namespace {

// Holds a file open the way another program might, for the length of a test.
class OpenFileHold {
public:
    // OPEN_EXISTING turns a missing file into a failed open instead of creating one. The
    // constructor does not report the failure: the handle is then INVALID_HANDLE_VALUE, so tests
    // ask IsOpen() before they rely on the hold.
    OpenFileHold(const std::string& path, DWORD shareMode)
        : m_hFile(CreateFileA(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OpenFileHold() {
        if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    }
    // A copy would close the same handle a second time.
    OpenFileHold(const OpenFileHold&) = delete;
    OpenFileHold& operator=(const OpenFileHold&) = delete;
    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_hFile;
};

struct HeldSlotCase {
    const char* what;
    const char* slotFile;
    DWORD shareMode;
    DWORD error;
};

TEST_F(InstallerTest, SlotFileHeldOpenFailsWithTheSystemsTextAndChangesNothing) {
    // No row grants FILE_SHARE_DELETE, which Windows asks for before an open file may be renamed
    // or deleted. Sharing for reading and writing therefore still ends in ERROR_SHARING_VIOLATION,
    // though another program could read and write the file.
    const HeldSlotCase cases[] = {
        {".ini shared with nobody", "SCM01EA.ini", 0, ERROR_SHARING_VIOLATION},
        {".bin shared with nobody", "SCM01EA.bin", 0, ERROR_SHARING_VIOLATION},
        {".ini shared for reading", "SCM01EA.ini", FILE_SHARE_READ, ERROR_SHARING_VIOLATION},
        {".bin shared for reading", "SCM01EA.bin", FILE_SHARE_READ, ERROR_SHARING_VIOLATION},
        {".ini shared for writing, not deleting", "SCM01EA.ini", FILE_SHARE_READ | FILE_SHARE_WRITE,
         ERROR_SHARING_VIOLATION},
        {".bin shared for writing, not deleting: found before anything moves", "SCM01EA.bin",
         FILE_SHARE_READ | FILE_SHARE_WRITE, ERROR_SHARING_VIOLATION},
    };
    for (const HeldSlotCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolders();
        MakeMap("abcdefg", "T");
        MakeOldSlot();
        // Declared outside the block below, because the hold has to be gone before the slot files
        // are checked: under share mode 0 they could not even be read.
        InstallOutcome outcome{};
        {
            OpenFileHold hold(m_game / c.slotFile, c.shareMode);
            // A failed open would leave the file free, and the row would then test an ordinary
            // install.
            ASSERT_TRUE(hold.IsOpen());
            outcome = Install("abcdefg  :  T");
        }
        EXPECT_EQ(outcome.kind, InstallOutcome::CopyFailed);
        EXPECT_EQ(outcome.message, SystemText(c.error));
        ExpectSlotUnchanged(true);
    }
}

// Either slot file held open: both stay, found before anything moves.
TEST_F(InstallerTest, RemoveOfAHeldSlotFileFailsWithTheSystemsTextAndKeepsBoth) {
    for (const char* slotFile : {"SCM01EA.ini", "SCM01EA.bin"}) {
        // The braces give both values the type DWORD, as a braced list in a range-for needs one
        // common type.
        for (const DWORD shareMode : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
            SCOPED_TRACE(std::string(slotFile) +
                         (shareMode ? ", shared for writing" : ", shared with nobody"));
            ResetFolders();
            MakeOldSlot();
            KillOutcome outcome{};
            {
                OpenFileHold hold(m_game / slotFile, shareMode);
                ASSERT_TRUE(hold.IsOpen());
                outcome = MapInstaller::Kill(ExeDir(), m_store);
            }
            EXPECT_EQ(outcome.kind, KillOutcome::DeleteFailed);
            EXPECT_EQ(outcome.message, SystemText(ERROR_SHARING_VIOLATION));
            ExpectSlotUnchanged(true);
        }
    }
}

// A file that another program opens while the change runs, after the checks: the next move fails.
std::string g_openedAtStep;
// OpenFileAtTheStep receives nothing but the step, so the path, the step to wait for and the
// resulting hold pass between it and the test through these globals.
InstallStep g_openAt = InstallStep::Finished;
std::unique_ptr<OpenFileHold> g_openedMeanwhile;

// make_unique opens the file before the assignment drops an earlier hold. A step reported twice
// would thus run into its own hold with share mode 0, and the IsOpen() check in the test would
// fail.
void OpenFileAtTheStep(InstallStep step) {
    if (step == g_openAt) g_openedMeanwhile = std::make_unique<OpenFileHold>(g_openedAtStep, 0);
}

struct PartWayCase {
    const char* what;
    bool install;
    InstallStep step;
    const char* opened;
    bool leftOver;  // the opened file is one of ours, which the next repair removes
};

TEST_F(InstallerTest, MoveFailingPartWayPutsBackWhatMoved) {
    // In the first row Kill has already moved the .ini aside when the .bin gets opened; the move
    // of the .bin then fails and the .ini has to come back.
    const PartWayCase cases[] = {
        {"Kill: the .bin opened once the .ini went aside", false, InstallStep::IniMovedAside, "SCM01EA.bin",
         false},
        {"install: the staged .bin opened once the new .ini is in place", true, InstallStep::IniPlaced,
         "SCM01EA.bin.pellorin-new", true},
        {"install: the .bin opened once the staging is done", true, InstallStep::JournalWritten,
         "SCM01EA.bin", false},
    };
    for (const PartWayCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolders();
        MakeMap("newmap1", "New");
        MakeOldSlot();
        g_openedAtStep = m_game / c.opened;
        g_openAt = c.step;
        SetInstallStepObserver(OpenFileAtTheStep);
        const std::string message =
            c.install ? Install("newmap1  :  New").message : MapInstaller::Kill(ExeDir(), m_store).message;
        SetInstallStepObserver(nullptr);
        // Proves that the awaited step was reached and the file really opened; otherwise the
        // pointer is null or the handle invalid.
        ASSERT_TRUE(g_openedMeanwhile && g_openedMeanwhile->IsOpen());
        // Share mode 0 would also block the reads and the repair below.
        g_openedMeanwhile.reset();
        EXPECT_EQ(message, SystemText(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(ReadFile(m_game / "SCM01EA.ini"), kOldSlotIni);
        // The explicit length compares all 14 bytes, even past a zero byte.
        EXPECT_EQ(ReadFile(m_game / "SCM01EA.bin"), std::string(kOldSlotBin, 14));
        // A staged file still on disk makes Repair answer Repaired; in the other rows NothingToDo
        // shows that the failed change left nothing to clear up.
        EXPECT_EQ(MapInstaller::Repair(ExeDir(), m_store), c.leftOver
                                                               ? MapInstaller::RepairResult::Repaired
                                                               : MapInstaller::RepairResult::NothingToDo);
        ExpectSlotUnchanged(true);
    }
}

TEST_F(InstallerTest, LockFileIsHiddenAndTheOnlyFileOfOursThatStays) {
    MakeMap("newmap1", "New");
    ASSERT_EQ(Install("newmap1  :  New").kind, InstallOutcome::Installed);
    const DWORD attributes = GetFileAttributesA((m_game / slot_names::kLockFileName).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without this check a missing lock file would
    // pass as hidden.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(FolderNames(ExeDir()),
              (std::vector<std::string>{".pellorin.lock", "scm01ea.bin", "scm01ea.ini"}));
}

// An empty game folder once named the root folder of the current drive; now nothing is deleted.
TEST_F(InstallerTest, RemoveWithoutGameFolderLeavesTheDrivesRootAlone) {
    char saved[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, saved), 0u);
    // A path that starts with a single backslash means the root of the current drive, so this
    // picks the drive that holds the game folder.
    ASSERT_TRUE(SetCurrentDirectoryA(ExeDir().c_str()));
    for (const char* name : {"\\SCM01EA.INI", "\\SCM01EA.BIN"}) WriteFile(name, "root slot");
    const KillOutcome outcome = MapInstaller::Kill("", m_store);
    const bool bothKept = ReadFile("\\SCM01EA.INI") && ReadFile("\\SCM01EA.BIN");
    DeleteFileA("\\SCM01EA.INI");
    DeleteFileA("\\SCM01EA.BIN");
    SetCurrentDirectoryA(saved);
    EXPECT_EQ(outcome.kind, KillOutcome::NoExeDir);
    EXPECT_TRUE(bothKept);
}

TEST(SystemErrorText, IsTheSystemsUsEnglishText) {
    for (const unsigned long code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
                                     ERROR_SHARING_VIOLATION, ERROR_INVALID_NAME, ERROR_DISK_FULL}) {
        EXPECT_EQ(SystemErrorText(code), SystemText(code)) << "code " << code;
        // Two empty texts would compare equal, so equality alone proves little.
        EXPECT_FALSE(SystemErrorText(code).empty()) << "code " << code;
    }
}

TEST(SystemErrorText, NamesTheCodeWhenTheSystemHasNoText) {
    // 0x20000000 is 536870912 and 0xABCD is 43981; the text shows their sum in decimal.
    EXPECT_EQ(SystemErrorText(0x2000ABCD), "System error 536914893.");
}

}  // namespace
