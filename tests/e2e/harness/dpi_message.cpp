// SendDpiChanged: the suggested rectangle written into the other process, then the message.
#include "tests/e2e/harness/dpi_message.h"

namespace e2e {

bool SendDpiChanged(HANDLE process, HWND window, int dpi, const RECT& suggested) {
    void* remote =
        VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote) return false;
    SIZE_T written = 0;
    const bool placed = WriteProcessMemory(process, remote, &suggested, sizeof suggested, &written) &&
                        written == sizeof suggested;
    if (placed) SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return placed;
}

}  // namespace e2e
