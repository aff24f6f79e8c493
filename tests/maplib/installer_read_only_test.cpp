// Read-only files: maps from a CD or an archive give ordinary writable slot files; a read-only
// slot file that an earlier install wrote is replaced and removed like any other; one of unknown
// origin still refuses. Only an ordinary user meets the attribute (root writes over it), so
// read_only_as_ordinary_user.sh runs these tests as one too.
#include <cstdlib>

#include "maplib/platform/platform.h"
#include "tests/maplib/installer_fixture.h"

namespace {

const char* const kSlotFiles[] = {"SCM01EA.ini", "SCM01EA.bin"};

class ReadOnlyTest : public InstallerTest {
protected:
    ~ReadOnlyTest() override {
        // Windows deletes no read-only file: the folders' clean-up needs them writable.
        for (const std::string& dir : {MapDir(), ExeDir()}) {
            for (const std::string& name : FolderNamesInSystemOrder(dir))
                platform::ClearReadOnly(platform::JoinPath(dir, name));
        }
    }
    bool IsReadOnly(const std::string& path) const {
        const auto info = platform::StatFile(path);
        return info && info->readOnly;
    }
};

TEST_F(ReadOnlyTest, ReadOnlyMapsGiveWritableSlotFilesThatLaterChangesReplaceAndRemove) {
    MakeMap("cdmap01", "From A CD");
    MakeMap("cdmap02", "From Another CD");
    for (const char* name : {"cdmap01.ini", "cdmap01.bin", "cdmap02.ini", "cdmap02.bin"})
        MakeReadOnly(m_maps / name);
    ASSERT_EQ(InstallSelection(ListedSelection("cdmap01")).kind, InstallOutcome::Installed);
    for (const char* slotFile : kSlotFiles) EXPECT_FALSE(IsReadOnly(m_game / slotFile)) << slotFile;
    ASSERT_EQ(InstallSelection(ListedSelection("cdmap02")).kind, InstallOutcome::Installed);
    ExpectSlotHolds("cdmap02.ini", "cdmap02.bin");
    EXPECT_EQ(MapInstaller::Kill(ExeDir(), m_store).kind, KillOutcome::Killed);
    EXPECT_EQ(GameFolderNames(), std::vector<std::string>{});
}

// As an earlier version left them: read-only copies of the map that Current Map names, with its
// identity or (from a version before it) without.
TEST_F(ReadOnlyTest, ReadOnlySlotFilesOfTheInstalledMapAreReplacedAndRemoved) {
    for (const bool withIdentity : {true, false}) {
        SCOPED_TRACE(withIdentity ? "with the identity" : "an older key, by the text");
        ResetFolders();
        m_store.SaveFolders(MapDir(), ExeDir());
        MakeMap("ourmap1", "Ours");
        MakeMap("nextmap", "Next");
        ASSERT_EQ(InstallSelection(ListedSelection("ourmap1")).kind, InstallOutcome::Installed);
        if (!withIdentity) m_store.SaveCurrentMapFile("");
        for (const char* slotFile : kSlotFiles) MakeReadOnly(m_game / slotFile);
        const InstallOutcome outcome = InstallSelection(ListedSelection("nextmap"));
        EXPECT_EQ(outcome.kind, InstallOutcome::Installed) << outcome.message;
        ExpectSlotHolds("nextmap.ini", "nextmap.bin");
        if (!withIdentity) m_store.SaveCurrentMapFile("");
        for (const char* slotFile : kSlotFiles) MakeReadOnly(m_game / slotFile);
        const KillOutcome removed = MapInstaller::Kill(ExeDir(), m_store);
        EXPECT_EQ(removed.kind, KillOutcome::Killed) << removed.message;
        EXPECT_EQ(GameFolderNames(), std::vector<std::string>{});
    }
}

TEST_F(ReadOnlyTest, ReadOnlySlotFileOfUnknownOriginRefusesWithTheSystemsTextAndChangesNothing) {
    if (!std::getenv("MAPLIB_TESTS_ORDINARY_USER")) GTEST_SKIP() << "runs as an ordinary user only";
    for (const char* slotFile : kSlotFiles) {
        SCOPED_TRACE(slotFile);
        ResetFolders();
        MakeMap("abcdefg", "T");
        MakeOldSlot();
        const std::string path = m_game / slotFile;
        MakeReadOnly(path);
        const InstallOutcome outcome = Install("abcdefg  :  T");
        EXPECT_EQ(outcome.kind, InstallOutcome::CopyFailed);
        EXPECT_EQ(outcome.message, SystemText(kAccessDenied));
        const KillOutcome removed = MapInstaller::Kill(ExeDir(), m_store);
        EXPECT_EQ(removed.kind, KillOutcome::DeleteFailed);
        EXPECT_EQ(removed.message, SystemText(kAccessDenied));
        EXPECT_TRUE(IsReadOnly(path));
        ASSERT_TRUE(platform::ClearReadOnly(path));
        ExpectSlotUnchanged(true);
    }
}

}  // namespace
