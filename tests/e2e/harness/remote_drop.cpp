// Remote threads in the program under test: one on LoadLibraryA for the library, one on its
// PostDrop, each with its argument written into the program's memory first.
#include "tests/e2e/harness/remote_drop.h"

#include "tests/e2e/drop_dll/drop_request.h"

namespace e2e {
namespace {

constexpr DWORD kThreadTimeoutMs = 20000;

// A block of the other process's memory, freed with the owner.
class RemoteBlock {
public:
    RemoteBlock(HANDLE process, const std::string& bytes) : m_process(process) {
        m_address = VirtualAllocEx(process, nullptr, bytes.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (m_address != nullptr &&
            !WriteProcessMemory(process, m_address, bytes.data(), bytes.size(), nullptr)) {
            VirtualFreeEx(process, m_address, 0, MEM_RELEASE);
            m_address = nullptr;
        }
    }
    ~RemoteBlock() {
        if (m_address != nullptr) VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    void* Address() const { return m_address; }

private:
    HANDLE m_process;
    void* m_address = nullptr;
};

// Runs start(argument bytes) on a thread of the process; its exit code, or false.
bool RunRemote(HANDLE process, LPTHREAD_START_ROUTINE start, const std::string& argument, DWORD* exitCode) {
    const RemoteBlock block(process, argument);
    if (block.Address() == nullptr) return false;
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, start, block.Address(), 0, nullptr);
    if (thread == nullptr) return false;
    const bool finished =
        WaitForSingleObject(thread, kThreadTimeoutMs) == WAIT_OBJECT_0 && GetExitCodeThread(thread, exitCode);
    CloseHandle(thread);
    return finished;
}

// The address of the library's PostDrop in the other process: its offset in our own copy of
// the library, from where the library was loaded there.
LPTHREAD_START_ROUTINE RemotePostDrop(const std::string& dllPath, DWORD remoteModule) {
    HMODULE local = LoadLibraryA(dllPath.c_str());
    if (local == nullptr) return nullptr;
    FARPROC proc = GetProcAddress(local, "PostDrop");
    const DWORD offset =
        static_cast<DWORD>(reinterpret_cast<UINT_PTR>(proc) - reinterpret_cast<UINT_PTR>(local));
    FreeLibrary(local);
    if (proc == nullptr) return nullptr;
    return reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<UINT_PTR>(remoteModule + offset));
}

}  // namespace

bool DropFilesOn(HANDLE process, const std::string& dllPath, HWND target, POINT point,
                 const std::vector<std::string>& paths, std::string* error) {
    // kernel32 lies at the same address in every process of the session.
    const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<UINT_PTR>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
    DWORD remoteModule = 0;
    if (!RunRemote(process, loadLibrary, dllPath + '\0', &remoteModule) || remoteModule == 0) {
        *error = "cannot load " + dllPath + " into the program";
        return false;
    }
    const LPTHREAD_START_ROUTINE postDrop = RemotePostDrop(dllPath, remoteModule);
    if (postDrop == nullptr) {
        *error = "no PostDrop in " + dllPath;
        return false;
    }
    DropRequest header = {target, point};
    std::string request(reinterpret_cast<const char*>(&header), sizeof header);
    for (const std::string& path : paths) request.append(path.c_str(), path.size() + 1);
    request.push_back('\0');
    DWORD posted = 0;
    if (!RunRemote(process, postDrop, request, &posted) || posted != 1) {
        *error = "PostDrop did not post the drop";
        return false;
    }
    return true;
}

}  // namespace e2e
