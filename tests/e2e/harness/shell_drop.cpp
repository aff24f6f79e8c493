// The drop request in a named block of shared memory, and the library's hook on the message
// queue of the window's thread, which takes it when the request's message comes.
#include "tests/e2e/harness/shell_drop.h"

#include "tests/e2e/drop_dll/drop_request.h"
#include "tests/e2e/harness/wait.h"

namespace e2e {
namespace {

// A named block of memory shared with the program, mapped here; closed with the owner.
class SharedBlock {
public:
    SharedBlock(const std::string& name, DWORD size) {
        m_hMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
        // A block left by someone else under this name may be smaller than asked.
        if (m_hMapping != nullptr && GetLastError() != ERROR_ALREADY_EXISTS)
            m_pView = MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, size);
    }
    ~SharedBlock() {
        if (m_pView != nullptr) UnmapViewOfFile(m_pView);
        if (m_hMapping != nullptr) CloseHandle(m_hMapping);
    }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    void* View() const { return m_pView; }

private:
    HANDLE m_hMapping = nullptr;
    void* m_pView = nullptr;
};

// The library's hook procedure on one thread's message queue, removed with the owner.
class MessageHook {
public:
    MessageHook(const std::string& dllPath, const char* procName, DWORD threadId) {
        m_hModule = LoadLibraryA(dllPath.c_str());
        if (m_hModule == nullptr) return;
        const auto proc =
            reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(m_hModule, procName)));
        if (proc != nullptr) m_hHook = SetWindowsHookExA(WH_GETMESSAGE, proc, m_hModule, threadId);
    }
    ~MessageHook() {
        if (m_hHook != nullptr) UnhookWindowsHookEx(m_hHook);
        if (m_hModule != nullptr) FreeLibrary(m_hModule);
    }
    MessageHook(const MessageHook&) = delete;
    MessageHook& operator=(const MessageHook&) = delete;

    bool Hooked() const { return m_hHook != nullptr; }

private:
    HMODULE m_hModule = nullptr;
    HHOOK m_hHook = nullptr;
};

}  // namespace

bool DropFilesOn(const std::string& dllPath, HWND target, POINT point, const std::vector<std::string>& paths,
                 std::string* error) {
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(target, &processId);
    if (threadId == 0) {
        *error = "no window to drop on";
        return false;
    }
    std::string names;
    for (const std::string& path : paths) names.append(path.c_str(), path.size() + 1);
    names.push_back('\0');
    const SharedBlock block(DropRequestName(processId),
                            static_cast<DWORD>(sizeof(DropRequest) + names.size()));
    auto* pRequest = static_cast<DropRequest*>(block.View());
    if (pRequest == nullptr) {
        *error = "cannot share the drop request with the program";
        return false;
    }
    pRequest->point = point;
    pRequest->posted = 0;
    names.copy(reinterpret_cast<char*>(pRequest + 1), names.size());
    const MessageHook hook(dllPath, "DropHook", threadId);
    if (!hook.Hooked()) {
        *error = "cannot hook " + dllPath + " into the program";
        return false;
    }
    if (!PostMessageA(target, RegisterWindowMessageA(kDropMessageName), 0, 0)) {
        *error = "cannot post the drop request";
        return false;
    }
    if (!WaitUntil([&] { return pRequest->posted != 0; })) {
        *error = "the program's thread did not take the drop request";
        return false;
    }
    if (pRequest->posted != kDropPosted) {
        *error = "the hook could not post the drop";
        return false;
    }
    return true;
}

}  // namespace e2e
