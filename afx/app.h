// The application object, its start-up, its profile (registry) calls and the message box.
#pragma once
#include "afx/cmd_target.h"
#include "afx/cstring.h"

class CWnd;

const UINT AFX_IDS_APP_TITLE = 57344;  // string that names the application, when present
const UINT ID_HELP = 57670;            // the help command that F1 sends to the main window
const UINT HID_BASE_RESOURCE = 0x20000;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);  // registers itself as the application
    ~CWinApp() override;

    virtual BOOL InitApplication() { return TRUE; }
    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }

    // Registry: HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    // Opens the help file (the executable's path with ".HLP") for the main window's dialog;
    // when the file is missing, tells the user what the program does instead.
    void OnHelp();

    HINSTANCE m_hInstance = nullptr;
    LPCSTR m_pszAppName = nullptr;  // owned copies, set by AfxWinInit
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    LPCSTR m_pszExeName = nullptr;
    CWnd* m_pMainWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// The framework's own initialisation: module handles, application name (string AFX_IDS_APP_TITLE,
// else the executable's base name), help file path, profile name. WinMain calls it; so do test
// programs that have an application object but their own main().
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// A message box captioned with the application's name and owned by the main window. A plain
// MB_OK box that names no icon gets MB_ICONEXCLAMATION.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// Three-dimensional dialog controls: nothing to do on Windows version 4 and later.
BOOL Enable3dControlsStatic();
