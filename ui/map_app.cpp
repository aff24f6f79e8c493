// The application object and its start-up.
#include "ui/map_app.h"

#include <objbase.h>

#include <cstdlib>

#include "maplib/import/map_importer.h"
#include "maplib/slot/map_installer.h"
#include "maplib/settings/settings_store.h"
#include "skin/dib_shared.h"
#include "ui/map_dlg.h"

// F1 in the main dialog arrives here as ID_HELP: the main dialog leaves it unhandled.
BEGIN_MESSAGE_MAP(CMapApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// The one application object; the framework's WinMain finds it.
static CMapApp theApp;

namespace {

// The thread's single-threaded COM apartment for one scope: screen readers' calls to the
// accessible objects of the list and the labels arrive through it, in the dialog's message loop.
class ComApartment {
public:
    ComApartment() : m_bEntered(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (m_bEntered) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_bEntered;
};

}  // namespace

BOOL CMapApp::InitInstance() {
    SetRegistryKey("Taldrin");
    Enable3dControlsStatic();

    // What an interrupted install or Kill left is put right before the dialog reads Current Map.
    // Busy: another copy is at work there and finishes its own; a failure shows at the next install,
    // which repairs first.
    SettingsStore store;
    const Folders folders = store.LoadFolders();
    // A journal it did not write is put aside unread, and the player is told.
    std::string failure;
    if (MapInstaller::Repair(folders.exeDir, store, &failure) == MapInstaller::RepairResult::JournalRejected)
        AfxMessageBox(failure.c_str(), MB_OK);
    // Likewise what an interrupted import left in the map folder, before the list is filled;
    // skipped when another import is at work there or the folder is read-only.
    MapImporter::Repair(folders.mapDir);

    const ComApartment apartment;  // before the dialog, and left after it
    CMapDlg dlg;
    // PELLORIN.EXE C:\Downloads\canyon.zip, as "Open with" starts it: every argument names a file
    // to import. The run-time library has split the command line by the system's quoting rules.
    if (__argv != nullptr && __argc > 1)
        dlg.ImportAtStart(std::vector<std::string>(__argv + 1, __argv + __argc));
    m_pMainWnd = &dlg;
    dlg.DoModal();  // every way of closing leads to the same end

    // The palette goes before the dialog's background surface, which leaves with dlg.
    DeleteSharedPalette();
    return FALSE;
}
