// FIFOs in the map folder as a Linux player's Wine meets them: Wine opens a FIFO like a file. The
// list and the install never wait for a writer; the other maps list and install.
#include <windows.h>

#include "maplib/platform/platform.h"
#include "tests/cli/cli_fixture.h"

namespace {

// Runs a Unix program on the Unix name of the Windows path, as Wine runs any Unix program, and
// waits until the path is there (made) or gone (removed). False outside Wine.
bool RunOnUnixName(const char* program, const std::string& path, bool there) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH];
    if (!toUnix || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return false;
    char* unixName = toUnix(wide);
    if (!unixName) return false;
    std::string command = std::string("program \"") + unixName + "\"";
    HeapFree(GetProcessHeap(), 0, unixName);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    // Wine hands a Unix program no handle to wait on: the path tells when it has run.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int tries = 0; tries < 100; ++tries) {
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA(path.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) FindClose(search);
        if ((search != INVALID_HANDLE_VALUE) == there) return true;
        Sleep(50);
    }
    return false;
}

// A FIFO at a Windows path, made and removed by the system's own programs: Wine would open it to
// delete it, and wait for a writer.
class WineFifo {
public:
    explicit WineFifo(const std::string& path)
        : m_path(path), m_made(RunOnUnixName("Z:\\usr\\bin\\mkfifo", path, true)) {}
    ~WineFifo() {
        if (m_made) RunOnUnixName("Z:\\bin\\rm", m_path, false);
    }
    WineFifo(const WineFifo&) = delete;
    WineFifo& operator=(const WineFifo&) = delete;
    bool Made() const { return m_made; }

private:
    std::string m_path;
    bool m_made;
};

using WineFifos = CliTest;

TEST_F(WineFifos, NeitherHangTheListNorTheInstall) {
    const CliMap alpha{"alpha01", "Alpha"};
    AddMap(alpha);
    WriteFile(platform::JoinPath(m_maps, "fifo001.bin"), "bin");
    WriteFile(platform::JoinPath(m_maps, "fifobin.ini"), "[Basic]\r\nName=Fifo Bin\r\n");
    const std::string fifoIni = platform::JoinPath(m_maps, "fifo001.ini");
    const std::string fifoBin = platform::JoinPath(m_maps, "fifobin.bin");
    const WineFifo ini(fifoIni), bin(fifoBin);
    if (!ini.Made() || !bin.Made()) GTEST_SKIP() << "FIFOs need Wine";
    SetFolders();
    PutOldSlot();

    const CliRun list = RunCli({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    for (const std::string entry : {"fifo001\n", "alpha01  :  Alpha\n", "fifobin  :  Fifo Bin\n"})
        EXPECT_NE(Lines(list.out).find(entry), std::string::npos) << list.out;

    const CliRun fifo = RunCli({"install", "fifobin"});
    EXPECT_EQ(fifo.exitCode, 1);
    EXPECT_EQ(Lines(fifo.err),
              "pellorin-cli: could not install fifobin: " + fifoBin +
                  ": Not a regular file (a FIFO, a device or a socket): it is never read.\n");
    ExpectOldSlot();

    const CliRun installed = RunCli({"install", "alpha01"});
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    ExpectSlotHolds(alpha);
}

}  // namespace
