// Start-up baseline: the least program that shows a dialog of the main dialog's template size,
// styles and font, with nothing in it.
#include <windows.h>

#include "tests/e2e/harness/dialog_template.h"

namespace {

INT_PTR CALLBACK EmptyDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
        EndDialog(hwnd, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const e2e::DialogTemplateBuilder shape = e2e::MainDialogShape(L"Mebrin's TaldrinMap Utility", false);
    return DialogBoxIndirectParamW(instance, shape.Get(), nullptr, EmptyDialogProc, 0) == -1;
}
