// The unreadable file, made and removed by the Unix ln and rm commands.
#include "tests/e2e/harness/unreadable_file.h"

#include <windows.h>

#include <vector>

#include "tests/e2e/harness/file_fixture.h"
#include "tests/e2e/harness/wait.h"

namespace e2e {
namespace {

using UnixNameFunction = char*(__cdecl*)(LPCWSTR);  // Wine's own export

// The export exists only under Wine, so it is looked up at run time; without it, or when the
// conversion fails, the result is empty and callers do nothing.
std::string UnixName(const std::string& path) {
    const FARPROC exported = GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    const auto toUnix = reinterpret_cast<UnixNameFunction>(reinterpret_cast<void*>(exported));
    if (!toUnix) return {};
    std::wstring wide(path.begin(), path.end());
    char* unix = toUnix(wide.c_str());
    if (!unix) return {};
    std::string name = unix;
    // Wine allocates the name on the process heap and leaves it to the caller, so it is freed once
    // copied.
    HeapFree(GetProcessHeap(), 0, unix);
    return name;
}

// Starts a Unix program (Wine runs those directly). Such a child gives no handle worth waiting
// on: the caller waits for its result instead.
bool RunUnixCommand(const std::string& command) {
    std::vector<char> buffer(command.begin(), command.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

}  // namespace

// 0 also comes back when the file cannot be opened, so a nonzero code means that the open worked
// and the read failed.
unsigned long ReadErrorCode(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    char byte = 0;
    DWORD read = 0;
    const DWORD error = ReadFile(file, &byte, 1, &read, nullptr) ? 0 : GetLastError();
    CloseHandle(file);
    return error;
}

UnreadableFile::UnreadableFile(const std::string& path) : m_path(path) {
    const std::string target = UnixName(path);
    if (target.empty()) return;
    // The order matters: ln may still be running when RunUnixCommand returns, so the link must
    // appear before its read is tried. If a step fails, m_made stays false.
    m_made = RunUnixCommand("Z:\\bin\\ln -s /proc/self/mem \"" + target + "\"") &&
             WaitUntil([&] { return FileExists(path); }, 10000) && ReadErrorCode(path) != 0;
}

// Goes by the file's presence and not by m_made, so a link whose read check failed is removed too.
UnreadableFile::~UnreadableFile() {
    const std::string target = UnixName(m_path);
    if (target.empty() || !FileExists(m_path)) return;
    // Waits for rm to take effect, so that the link is gone before the owner's caller goes on.
    if (RunUnixCommand("Z:\\bin\\rm -f \"" + target + "\""))
        WaitUntil([&] { return !FileExists(m_path); }, 10000);
}

}  // namespace e2e
