// The application's entry point, its command map (help), and the framework's message box.
#include "afx/app.h"
#include "afx/dialog.h"
#include "afx/gdi.h"

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {
const char kHelpMissingText[] =
    "No help file was found for this program.\r\n\r\n"
    "This program installs a custom Taldrin map into the game's multiplayer scenario slot "
    "\"Green Acres\".\r\n\r\n"
    "1. Press Options and choose the folder that holds your maps (pairs of NAME.ini and NAME.bin) "
    "and the folder of the game.\r\n"
    "2. Select a map in the list.\r\n"
    "3. Press OK: the map is copied into the slot \"Green Acres\", and the program closes. "
    "Start the scenario \"Green Acres\" in the game to play it.\r\n\r\n"
    "Kill removes the installed map from the slot, so that the game plays its own scenario again.";

// The window that a message box or the help belongs to: the main window's active popup (a
// dialog it runs), else the main window; none when there is no main window.
HWND MainWindowOwner() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pMainWnd == nullptr || pApp->m_pMainWnd->m_hWnd == nullptr) return nullptr;
    return ::GetLastActivePopup(pApp->m_pMainWnd->m_hWnd);
}
}  // namespace

// Opens the help file at the main dialog's topic (its template identifier), or at its contents.
static BOOL ShowHelpFile(LPCSTR lpszHelpFile, CWnd* pMainWnd) {
    HWND hWndMain = pMainWnd ? pMainWnd->m_hWnd : nullptr;
    if (auto* pDialog = dynamic_cast<CDialog*>(pMainWnd))
        return ::WinHelpA(hWndMain, lpszHelpFile, HELP_CONTEXT, HID_BASE_RESOURCE + pDialog->m_nIDHelp);
    return ::WinHelpA(hWndMain, lpszHelpFile, HELP_FINDER, 0);
}

void CWinApp::OnHelp() {
    if (m_pszHelpFilePath != nullptr && ::GetFileAttributesA(m_pszHelpFilePath) != INVALID_FILE_ATTRIBUTES &&
        ShowHelpFile(m_pszHelpFilePath, m_pMainWnd))
        return;
    AfxMessageBox(kHelpMissingText, MB_OK | MB_ICONINFORMATION);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    if ((nType & MB_TYPEMASK) == MB_OK && (nType & MB_ICONMASK) == 0) nType |= MB_ICONEXCLAMATION;
    CWinApp* pApp = AfxGetApp();
    LPCSTR lpszCaption = pApp != nullptr ? pApp->m_pszAppName : nullptr;
    return ::MessageBoxA(MainWindowOwner(), lpszText, lpszCaption, nType);
}

BOOL Enable3dControlsStatic() {
    return FALSE;  // the system draws three-dimensional controls itself since version 4
}

// The framework's entry point: its own initialisation, then the application's. An application
// whose InitInstance returns FALSE ends here without a message loop.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return -1;
    if (pApp->InitApplication() && pApp->InitInstance()) {
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    int nExitCode = pApp->ExitInstance();
    AfxDeleteTempObjects();
    return nExitCode;
}
