// A test library, never shipped, that the drop scenarios load into the running PELLORIN.EXE
// (CreateRemoteThread on LoadLibraryA). A drop block must be made in the memory of the process
// that receives it; PostDrop makes one there and posts WM_DROPFILES, as the shell does.
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/drop_dll/drop_request.h"
#include "tests/support/drop_files.h"

// The start routine of a remote thread: 1 when the message was posted, 0 otherwise.
extern "C" __declspec(dllexport) DWORD WINAPI PostDrop(LPVOID lpRequest) {
    const auto* pRequest = static_cast<const DropRequest*>(lpRequest);
    std::vector<std::string> paths;
    for (const char* p = reinterpret_cast<const char*>(pRequest + 1); *p != '\0'; p += std::strlen(p) + 1)
        paths.push_back(p);
    HDROP hDrop = MakeDropFiles(paths, pRequest->point);
    if (hDrop == nullptr) return 0;
    if (!PostMessageA(pRequest->hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop), 0)) {
        GlobalFree(hDrop);
        return 0;
    }
    return 1;  // the window frees the block with DragFinish
}
