// The main dialog's commands: the buttons, the first fill, the list refresh, install and Kill,
// and the list's notifications.
#include "ui/map_dlg.h"

#include "maplib/map_catalog.h"
#include "maplib/slot/map_installer.h"
#include "maplib/settings/settings_store.h"
#include "maplib/platform/system_error.h"
#include "ui/dir_settings_dlg.h"
#include "ui/list_redraw_pause.h"

namespace {

const char kPressSettings[] = "Press Settings!!";
const char kNoCurrentMap[] = "None";  // label 1010 after a successful Kill

// An installer message in the box of its style; nothing for MessageStyle::None.
void ShowOutcomeMessage(const std::string& message, MessageStyle style) {
    switch (style) {
    case MessageStyle::None: return;
    case MessageStyle::Exclamation: AfxMessageBox(message.c_str(), MB_OK); return;
    case MessageStyle::Information: AfxMessageBox(message.c_str(), MB_ICONINFORMATION); return;
    }
}

}  // namespace

BOOL CMapDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The whole wParam: only a click (notification code 0) or the posted command matches.
    switch (wParam) {
    case IDC_BTN_OK:
        InstallSelected();
        if (!m_bStayOpen) EndDialog(0);
        m_bStayOpen = FALSE;
        break;
    case IDC_BTN_CANCEL: EndDialog(0); break;
    case IDC_BTN_OPTIONS:
        OnOptions();
        RefreshMapList();
        break;
    case IDC_BTN_KILL: KillSlotFiles(); break;
    case ID_FILL_MAP_LIST: FillMapList(); break;
    default: break;
    }
    // The buttons consume their own clicks there; the list's notifications, Enter, Esc and F1
    // (ID_HELP, for the application) go on through the message maps.
    return CDialog::OnCommand(wParam, lParam);
}

void CMapDlg::OnOptions() {
    CDirSettingsDlg dlgSettings;
    dlgSettings.DoModal();
}

void CMapDlg::FillMapList() {
    const CDirSettingsDlg folders;
    if (!folders.m_strMapDir.IsEmpty()) {
        RefreshMapList();
        return;
    }
    AddListRow(0, kPressSettings);  // m_bNoMaps stays set
}

void CMapDlg::RefreshMapList() {
    MapScan scan;
    std::string strReadError;
    {
        // Emptying a filled list repaints it once per removed row too.
        CListRedrawPause pause(m_listMaps);
        m_listMaps.ResetContent();
        m_bNoMaps = FALSE;
        const CDirSettingsDlg folders;
        int nRow = 0;
        try {
            scan = MapCatalog::Scan(folders.m_strMapDir.str(),
                                    [this, &nRow](const MapEntry& entry, const std::string& fileBase) {
                                        AddListRow(nRow++, entry, fileBase);
                                    });
        } catch (const FileReadError& error) {
            strReadError = error.what();  // the rows before the unreadable file stay listed
        }
    }
    if (!strReadError.empty()) {
        AfxMessageBox(strReadError.c_str(), MB_OK);
        return;
    }
    if (scan.m_bNoMaps) {  // no file at all, so no row was added
        AddListRow(0, MapCatalog::kNoMapFiles);
        m_listMaps.UpdateWindow();
        m_bNoMaps = TRUE;
        return;
    }
    // Highlights the first row without a notification: the selection and label 1010 stay.
    m_listMaps.SetCurSel(0);
}

void CMapDlg::AddListRow(int nRow, const CString& strText, const std::string& strFileBase) {
    // Element nRow is overwritten rather than inserted before what an earlier fill left: those
    // texts are never shown, and inserting would move all of them at every row.
    CStringArray& texts = *m_listMaps.m_pTexts;
    if (nRow < texts.GetSize())
        texts[nRow] = strText;
    else
        texts.InsertAt(nRow, strText);
    if (static_cast<size_t>(nRow) >= m_rowFileBases.size()) m_rowFileBases.resize(nRow + 1);
    m_rowFileBases[nRow] = strFileBase;
    // Without stored strings the pointer is only the item's data, which nothing reads.
    m_listMaps.AddString(texts[nRow]);
}

void CMapDlg::InstallSelected() {
    const CDirSettingsDlg folders;
    m_bStayOpen = TRUE;
    SettingsStore store;
    const InstallOutcome outcome = MapInstaller::Install(
        MapSelection{m_strSelected.str(), m_strSelectedFile}, m_strInstalled.str(), m_bNoMaps != FALSE,
        folders.m_strMapDir.str(), folders.m_strExeDir.str(), store);
    ShowOutcomeMessage(outcome.message, outcome.style);
    if (outcome.kind == InstallOutcome::AlreadyInstalled || outcome.kind == InstallOutcome::Installed)
        m_bStayOpen = FALSE;
    if (outcome.kind == InstallOutcome::Installed) m_strInstalled = m_strSelected;
}

void CMapDlg::KillSlotFiles() {
    const CDirSettingsDlg folders;
    SettingsStore store;
    const KillOutcome outcome = MapInstaller::Kill(folders.m_strExeDir.str(), store);
    ShowOutcomeMessage(outcome.message, outcome.style);
    if (outcome.kind != KillOutcome::Killed) return;
    m_strSelected = kNoCurrentMap;
    m_strSelectedFile.clear();  // "None" names no file: by its text
    ShowSelected(m_strSelected);
    // The slot holds no map now: nothing counts as installed (the installer cleared the store).
    m_strInstalled.Empty();
}

void CMapDlg::OnSelchangeMapList() { TakeSelectedRow(); }

void CMapDlg::OnDblclkMapList() {
    if (TakeSelectedRow()) InstallSelected();  // the window stays open whatever the outcome
}

BOOL CMapDlg::TakeSelectedRow() {
    const int nRow = m_listMaps.GetCurSel();
    // Nothing selected (LB_ERR), e.g. a double-click below the start-up placeholder: ignored.
    if (nRow < 0 || nRow >= m_listMaps.m_pTexts->GetSize()) return FALSE;
    m_strSelected = m_listMaps.m_pTexts->GetAt(nRow);
    m_strSelectedFile =
        static_cast<size_t>(nRow) < m_rowFileBases.size() ? m_rowFileBases[nRow] : std::string();
    ShowSelected(m_strSelected);
    return TRUE;
}

void CMapDlg::ShowSelected(const CString& strEntry) {
    m_lblSelected.m_strText = strEntry;
    // A screen reader hears the label by its text: tell it that the name has changed.
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_lblSelected.m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    // The label paints only the cells of its new text: erase the old one first.
    m_lblSelected.InvalidateRect(nullptr, TRUE);
    m_lblSelected.UpdateWindow();
}
