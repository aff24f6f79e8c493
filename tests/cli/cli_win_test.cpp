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
    // Each names the slot file as it names the pair: install in lower case, Kill as the dialog's text does.
    const std::string sharing = ": " + SystemLine(ERROR_SHARING_VIOLATION) + "\n";
    EXPECT_EQ(Lines(run.err), "pellorin-cli: could not install RIVERS1: " + SlotPath(".bin") + sharing);
    EXPECT_EQ(kill.exitCode, 1);
    EXPECT_EQ(Lines(kill.err), "pellorin-cli: could not kill the slot: " + SlotPath(".BIN") + sharing);
    ExpectOldSlot();
}

}  // namespace

namespace {

// A console of the test's own, which the program run inherits; what it shows is read back from
// its screen buffer.
class OwnConsole {
public:
    // Wine started from a terminal gives the test that terminal as its console: let go of it first.
    OwnConsole() {
        FreeConsole();  // none, or the terminal's
        // With the OEM code page of Windows' own consoles, not the ANSI one Wine starts them with.
        m_made = AllocConsole() != FALSE && SetConsoleOutputCP(437) != FALSE;
    }
    ~OwnConsole() {
        if (m_made) FreeConsole();
    }
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;
    bool Made() const { return m_made; }

    // Runs the program on the console, as a player does in a command prompt; its exit code.
    DWORD Run(const std::string& arguments) const {
        std::string commandLine = "\"" + CliPath() + "\" " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process)) {
            return static_cast<DWORD>(-1);
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = static_cast<DWORD>(-1);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return code;
    }

    // The first row of the screen, without the blanks after its text.
    std::wstring FirstRow() const {
        const HANDLE screen =
            CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
        if (screen == INVALID_HANDLE_VALUE) return L"(no screen)";
        wchar_t row[80] = L"";
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, row, 80, COORD{0, 0}, &read);
        CloseHandle(screen);
        std::wstring text(row, read);
        return text.substr(0, text.find_last_not_of(L' ') + 1);
    }

private:
    bool m_made = false;
};

using Console = CliTest;

// On a console a title shows as its ANSI text means it (here Windows-1252's e acute), not as the
// console's own code page would read the bytes; its control characters show escaped, as text.
TEST_F(Console, ShowsTitlesAsTheirCodePageMeansThem) {
    if (GetACP() != 1252) GTEST_SKIP() << "the fixture's titles are Windows-1252 text";
    const struct {
        CliMap map;
        std::wstring row;
    } cases[] = {
        {{"cafe001", "Caf\xE9"}, L"cafe001  :  Caf\u00E9"},
        {{"owned01", "\x1B[2J\x1B]0;OWNED\a"}, L"owned01  :  \\x1b[2J\\x1b]0;OWNED\\x07"},
    };
    for (const auto& [map, row] : cases) {
        SCOPED_TRACE(map.base);
        EmptyFolder(m_maps);
        AddMap(map);
        SetFolders();
        const OwnConsole console;
        ASSERT_TRUE(console.Made());
        EXPECT_EQ(console.Run("list"), 0u);
        EXPECT_EQ(console.FirstRow(), row);
    }
}

}  // namespace
