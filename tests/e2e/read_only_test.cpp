// Maps from a CD or an archive are read-only. Their slot copies are ordinary files that Kill and
// later installs replace; a read-only slot file that an earlier version left for the stored map
// goes like any other; one of unknown origin still refuses. Runs as an ordinary user only
// (as_ordinary_user.sh): root ignores the attribute.
#include <cstdlib>

#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/slot_test.h"

namespace e2e {
namespace {

bool SetReadOnly(const std::string& path) {
    return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

class ReadOnlyMap : public SlotTest {
protected:
    void SetUp() override {
        if (!std::getenv("PELLORIN_E2E_ORDINARY_USER")) GTEST_SKIP() << "needs an ordinary user";
        SlotTest::SetUp();
        AddMaps({m_disc, m_other});
        for (const char* extension : {"ini", "bin"}) ASSERT_TRUE(SetReadOnly(MapPath(m_disc, extension)));
        // Else the attribute binds nobody here and the scenarios prove nothing.
        HANDLE probe =
            CreateFileA(MapPath(m_disc, "bin").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
        ASSERT_EQ(probe, INVALID_HANDLE_VALUE) << "a read-only file opens for writing: not an ordinary user";
    }

    // The slot as an older version left it: CopyFileA of the map's files, which keeps their write
    // time and carries their read-only attribute along.
    void PutReadOnlySlot(const MapFiles& map) {
        for (const char* extension : {"ini", "bin"}) {
            ASSERT_TRUE(CopyFileA(MapPath(map, extension).c_str(), SlotPath(extension).c_str(), FALSE));
            ASSERT_TRUE(IsReadOnly(SlotPath(extension)));
        }
    }

    void ExpectWritableSlot() const {
        for (const char* extension : {"ini", "bin"})
            EXPECT_FALSE(IsReadOnly(SlotPath(extension))) << "the slot ." << extension << " is read-only";
    }

    const MapFiles m_disc = MakeMap("CDMAP01", "From the Disc");
    const MapFiles m_other = MakeMap("Other02", "Second Map");
};

TEST_F(ReadOnlyMap, InstallsWritableCopiesThatKillAndLaterInstallsReplace) {
    StoreFolders();
    Launch();
    DoubleClickRow(RowOf(m_disc));
    ExpectInstalledMap(m_disc);
    ExpectWritableSlot();
    ClickControl(kKillButton);
    ExpectMessage(kKilledText, BoxIcon::Exclamation);
    ExpectSlotEmpty();

    DoubleClickRow(RowOf(m_disc));
    ExpectInstalledMap(m_disc);
    ClickRow(RowOf(m_other));
    ClickControl(kOkButton);
    ExpectInstalledMap(m_other);
    ExpectWritableSlot();
    EXPECT_TRUE(WaitUntilClosed());
}

// How an earlier install left a read-only slot holding the stored map: this version, with the
// identity of the file (the attribute set on the slot afterwards), or an older one that stored
// the entry text alone and carried the attribute into the slot.
enum class Earlier { WithIdentity, TextOnly };

const char* EarlierName(Earlier earlier) {
    return earlier == Earlier::WithIdentity ? "WithIdentity" : "TextOnly";
}
void PrintTo(Earlier earlier, std::ostream* os) { *os << EarlierName(earlier); }

class ReadOnlySlot : public ReadOnlyMap, public ::testing::WithParamInterface<Earlier> {
protected:
    void LeaveEarlierInstall() {
        if (GetParam() == Earlier::WithIdentity) {
            DoubleClickRow(RowOf(m_disc));
            ExpectInstalledMap(m_disc);
            for (const char* extension : {"ini", "bin"}) ASSERT_TRUE(SetReadOnly(SlotPath(extension)));
            return;
        }
        PutReadOnlySlot(m_disc);
        ASSERT_TRUE(WriteSetting("Current Map", m_disc.Entry()));
        ASSERT_TRUE(WriteSetting(kIdentityValue, ""));
    }
};

TEST_P(ReadOnlySlot, IsReplacedByTheNextInstall) {
    StoreFolders();
    Launch();
    LeaveEarlierInstall();
    ClickRow(RowOf(m_other));
    ClickControl(kOkButton);
    ExpectInstalledMap(m_other);
    ExpectWritableSlot();
}

TEST_P(ReadOnlySlot, IsRemovedByKill) {
    StoreFolders();
    Launch();
    LeaveEarlierInstall();
    ClickControl(kKillButton);
    ExpectMessage(kKilledText, BoxIcon::Exclamation);
    ExpectSlotEmpty();
}

INSTANTIATE_TEST_SUITE_P(Earlier, ReadOnlySlot, ::testing::Values(Earlier::WithIdentity, Earlier::TextOnly),
                         [](const auto& info) { return std::string(EarlierName(info.param)); });

TEST_F(ReadOnlyMap, ReadOnlySlotOfUnknownOriginRefuses) {
    PutOldSlotFiles();
    for (const char* extension : {"ini", "bin"}) ASSERT_TRUE(SetReadOnly(SlotPath(extension)));
    StoreFolders();
    Launch();
    ClickControl(kKillButton);
    ExpectMessage(SystemText(ERROR_ACCESS_DENIED), BoxIcon::Exclamation);
    ExpectOldSlotFiles();
    DoubleClickRow(RowOf(m_other));
    ExpectMessage(SystemText(ERROR_ACCESS_DENIED), BoxIcon::Exclamation);
    ExpectOldSlotFiles();
    EXPECT_EQ(ReadSetting("Current Map"), std::nullopt);
}

}  // namespace
}  // namespace e2e
