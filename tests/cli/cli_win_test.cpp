// The Windows program's own cases under Wine: its settings are PELLORIN.EXE's registry values, and
// a slot file that the game holds open stops an install with the system's text.
#include <windows.h>

#include "tests/cli/cli_fixture.h"
#include "tests/e2e/harness/settings_registry.h"

namespace {

using Registry = CliTest;

TEST_F(Registry, ConfigWritesAndReadsTheDialogsValues) {
    ASSERT_EQ(RunCli({"config", "--maps", m_maps, "--game", m_game}).exitCode, 0);
    EXPECT_EQ(e2e::ReadSetting("MapDir"), m_maps);
    EXPECT_EQ(e2e::ReadSetting("ExeDir"), m_game);
    // Values the dialog stored (its Options dialog writes these two) are the program's.
    ASSERT_TRUE(e2e::StoreSettings(m_game, m_maps, std::string("rivers1  :  Twin Rivers")));
    EXPECT_EQ(Lines(RunCli({"config"}).out), "Map folder:  " + m_game + "\nGame folder: " + m_maps + "\n");
    EXPECT_NE(Lines(RunCli({"status"}).out).find("\nCurrent Map: rivers1  :  Twin Rivers\n"),
              std::string::npos);
}

TEST_F(Registry, AnotherProfileIsAnotherProgramsKey) {
    ASSERT_EQ(RunCli({"--profile", kOtherProfile, "config", "--maps", m_maps}).exitCode, 0);
    EXPECT_EQ(e2e::ReadSetting("MapDir"), std::nullopt);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Taldrin\\OTHERPRG\\TaldrinMap", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char value[MAX_PATH] = "";
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(key, "MapDir", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(std::string(value), m_maps);
}

using LockedSlot = CliTest;

// The game has the slot's .bin open without sharing it: nothing moves, the system's text is shown.
TEST_F(LockedSlot, StopsTheInstallWithTheSystemsText) {
    AddMap({"RIVERS1", "Twin Rivers"});
    SetFolders();
    PutOldSlot();
    const HANDLE held =
        CreateFileA(SlotPath(".bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const CliRun run = RunCli({"install", "RIVERS1"});
    const CliRun kill = RunCli({"kill"});
    CloseHandle(held);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Lines(run.err), "pellorin-cli: " + SystemLine(ERROR_SHARING_VIOLATION) + "\n");
    EXPECT_EQ(kill.exitCode, 1);
    EXPECT_EQ(Lines(kill.err), "pellorin-cli: " + SystemLine(ERROR_SHARING_VIOLATION) + "\n");
    ExpectOldSlot();
}

}  // namespace
