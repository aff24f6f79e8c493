// The system menu's get-map item: a map got by its code from the stored sources, imported into
// the map folder, then listed and selected, so that OK installs it.
#include "maplib/settings/settings_store.h"
#include "ui/dir_settings_dlg.h"
#include "ui/get_map_dlg.h"
#include "ui/map_dlg.h"

#include <commctrl.h>  // after windows.h

namespace {

const char kMenuText[] = "&Get map by code...";  // G: no other item of the menu has it

}  // namespace

void CMapDlg::AppendGetMapItem(CMenu* pSysMenu) { pSysMenu->AppendMenu(MF_STRING, IDM_GETMAP, kMenuText); }

void CMapDlg::GetMapByCode() {
    const CDirSettingsDlg folders;
    if (folders.m_strMapDir.IsEmpty()) {
        AfxMessageBox("The map folder is not set: choose it with Options first.", MB_OK);
        return;
    }
    const std::vector<std::string> sources = SettingsStore().LoadSources();
    if (sources.empty()) {
        AfxMessageBox(
            "No source of maps is set. Add a map index with:\r\n"
            "pellorin-cli sources add URL",
            MB_OK);
        return;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    if (!::InitCommonControlsEx(&controls)) {
        AfxMessageBox("The progress bar of the system's common controls is missing.", MB_OK);
        return;
    }
    CGetMapDlg dlgGet(folders.m_strMapDir.str(), sources, this);
    if (dlgGet.DoModal() != IDOK) return;
    RefreshMapList();
    SelectFileBase(dlgGet.ImportedFileBase());
}
