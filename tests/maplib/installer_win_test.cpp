// Installer failures that need Windows: slot files held open by another program, the root folder,
// and the system's own error texts.
#include <windows.h>

#include <cstdlib>

#include "maplib/system_error.h"
#include "tests/maplib/installer_fixture.h"

namespace {

// Holds a file open the way another program might, for the length of a test.
class OpenFileHold {
public:
    OpenFileHold(const std::string& path, DWORD shareMode)
        : m_hFile(CreateFileA(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OpenFileHold() {
        if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    }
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
        InstallOutcome outcome{};
        {
            OpenFileHold hold(m_game / c.slotFile, c.shareMode);
            ASSERT_TRUE(hold.IsOpen());
            outcome = Install("abcdefg  :  T");
        }
        EXPECT_EQ(outcome.kind, InstallOutcome::CopyFailed);
        EXPECT_EQ(outcome.message, SystemText(c.error));
        ExpectSlotUnchanged(true);
    }
}

// Wine keeps the read-only attribute as Unix permissions, which do not bind root:
// read_only_as_ordinary_user.sh runs this test as an ordinary user, with the variable set.
TEST_F(InstallerTest, ReadOnlySlotFileFailsWithTheSystemsTextAndChangesNothing) {
    if (!std::getenv("MAPLIB_TESTS_ORDINARY_USER")) GTEST_SKIP() << "runs as an ordinary user only";
    for (const char* slotFile : {"SCM01EA.ini", "SCM01EA.bin"}) {
        SCOPED_TRACE(slotFile);
        ResetFolders();
        MakeMap("abcdefg", "T");
        MakeOldSlot();
        const std::string path = m_game / slotFile;
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        const InstallOutcome outcome = Install("abcdefg  :  T");
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
        EXPECT_EQ(outcome.kind, InstallOutcome::CopyFailed);
        EXPECT_EQ(outcome.message, SystemText(ERROR_ACCESS_DENIED));
        ExpectSlotUnchanged(true);
    }
}

TEST_F(InstallerTest, RemoveOfAHeldSlotFileFailsWithTheSystemsText) {
    MakeOldSlot();
    RemoveOutcome outcome{};
    {
        OpenFileHold hold(m_game / "SCM01EA.ini", 0);
        ASSERT_TRUE(hold.IsOpen());
        outcome = MapInstaller::Remove(ExeDir(), m_store);
    }
    EXPECT_EQ(outcome.kind, RemoveOutcome::DeleteFailed);
    EXPECT_EQ(outcome.message, SystemText(ERROR_SHARING_VIOLATION));
    ExpectSlotUnchanged(true);
}

// An empty game folder once named the root folder of the current drive; now nothing is deleted.
TEST_F(InstallerTest, RemoveWithoutGameFolderLeavesTheDrivesRootAlone) {
    char saved[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, saved), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(ExeDir().c_str()));
    for (const char* name : {"\\SCM01EA.INI", "\\SCM01EA.BIN"}) WriteFile(name, "root slot");
    const RemoveOutcome outcome = MapInstaller::Remove("", m_store);
    const bool bothKept = ReadFile("\\SCM01EA.INI") && ReadFile("\\SCM01EA.BIN");
    DeleteFileA("\\SCM01EA.INI");
    DeleteFileA("\\SCM01EA.BIN");
    SetCurrentDirectoryA(saved);
    EXPECT_EQ(outcome.kind, RemoveOutcome::NoExeDir);
    EXPECT_TRUE(bothKept);
}

TEST(SystemErrorText, IsTheSystemsUsEnglishText) {
    for (const unsigned long code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
                                     ERROR_SHARING_VIOLATION, ERROR_INVALID_NAME, ERROR_DISK_FULL}) {
        EXPECT_EQ(SystemErrorText(code), SystemText(code)) << "code " << code;
        EXPECT_FALSE(SystemErrorText(code).empty()) << "code " << code;
    }
}

TEST(SystemErrorText, NamesTheCodeWhenTheSystemHasNoText) {
    EXPECT_EQ(SystemErrorText(0x2000ABCD), "System error 536914893.");
}

}  // namespace
