// The application object and its start-up.
#include "ui/map_app.h"

#include "skin/dib_shared.h"
#include "ui/map_dlg.h"

// F1 in the main dialog arrives here as ID_HELP: the main dialog leaves it unhandled.
BEGIN_MESSAGE_MAP(CMapApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// The one application object; the framework's WinMain finds it.
static CMapApp theApp;

BOOL CMapApp::InitInstance() {
    SetRegistryKey("Taldrin");
    Enable3dControlsStatic();

    CMapDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();  // every way of closing leads to the same end

    // The palette goes before the dialog's background surface, which leaves with dlg.
    DeleteSharedPalette();
    return FALSE;
}
