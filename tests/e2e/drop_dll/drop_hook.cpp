// A test library, never shipped, that the drop scenarios hook into the thread of the running
// PELLORIN.EXE that owns its window (SetWindowsHookEx, WH_GETMESSAGE): the system loads it there
// and calls DropHook as that thread takes its messages. A drop block must be made in the memory of
// the process that receives it; on the drop request the hook makes one there and posts
// WM_DROPFILES, as the shell does, from the window's own thread: no thread is started in the
// program (Wine starts a remote thread from a signal handler that can interrupt malloc).
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/drop_dll/drop_request.h"
#include "tests/support/drop_files.h"

namespace {

// Makes the drop that the shared block asks for and posts it to hWnd: kDropPosted or kDropFailed.
LONG PostRequestedDrop(HWND hWnd, const DropRequest& request) {
    std::vector<std::string> paths;
    for (const char* p = reinterpret_cast<const char*>(&request + 1); *p != '\0'; p += std::strlen(p) + 1)
        paths.push_back(p);
    HDROP hDrop = MakeDropFiles(paths, request.point);
    if (hDrop == nullptr) return kDropFailed;
    if (!PostMessageA(hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop), 0)) {
        GlobalFree(hDrop);
        return kDropFailed;
    }
    return kDropPosted;  // the window frees the block with DragFinish
}

void TakeRequest(HWND hWnd) {
    HANDLE hMapping = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE,
                                       DropRequestName(GetCurrentProcessId()).c_str());
    if (hMapping == nullptr) return;  // the driver waits in vain and says so
    if (auto* pRequest = static_cast<DropRequest*>(MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, 0))) {
        InterlockedExchange(&pRequest->posted, PostRequestedDrop(hWnd, *pRequest));
        UnmapViewOfFile(pRequest);
    }
    CloseHandle(hMapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK DropHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT kDropMessage = RegisterWindowMessageA(kDropMessageName);
    auto* pMsg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && kDropMessage != 0 && pMsg->message == kDropMessage) {
        TakeRequest(pMsg->hwnd);
        pMsg->message = WM_NULL;  // the program never sees the request
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
