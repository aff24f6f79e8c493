// The folder settings dialog: two folders chosen with the shell's folder browser, stored by OK.
#include "ui/dir_settings_dlg.h"

#include <shlobj.h>

#include "maplib/settings/settings_store.h"
#include "ui/resource.h"

namespace {

// The shell's task allocator, released when the browse ends.
class CShellAllocator {
public:
    CShellAllocator() {
        if (FAILED(SHGetMalloc(&m_pMalloc))) m_pMalloc = nullptr;
    }
    ~CShellAllocator() {
        if (m_pMalloc != nullptr) m_pMalloc->Release();
    }
    CShellAllocator(const CShellAllocator&) = delete;
    CShellAllocator& operator=(const CShellAllocator&) = delete;

    bool IsValid() const { return m_pMalloc != nullptr; }
    void Free(void* pv) { m_pMalloc->Free(pv); }

private:
    IMalloc* m_pMalloc = nullptr;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDirSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_BROWSE_MAP_DIR, OnBrowseMapDir)
    ON_BN_CLICKED(IDC_BROWSE_EXE_DIR, OnBrowseExeDir)
    ON_BN_CLICKED(IDOK, OnOK)
END_MESSAGE_MAP()

CDirSettingsDlg::CDirSettingsDlg(CWnd* pParent) : CDialog(IDD_DIR_SETTINGS, pParent) {
    const Folders folders = SettingsStore().LoadFolders();
    m_strMapDir = folders.mapDir;
    m_strExeDir = folders.exeDir;
}

void CDirSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_MAP_DIR, m_strMapDir);
    DDX_Text(pDX, IDC_EDIT_EXE_DIR, m_strExeDir);
}

BOOL CDirSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowFolder(IDC_EDIT_MAP_DIR, m_strMapDir);
    ShowFolder(IDC_EDIT_EXE_DIR, m_strExeDir);
    return TRUE;  // the focus goes to the first tab stop, OK
}

void CDirSettingsDlg::OnOK() {
    // The members, not the edits: no saving exchange, so typed text is never stored.
    SettingsStore().SaveFolders(m_strMapDir.str(), m_strExeDir.str());
    EndDialog(0);
}

void CDirSettingsDlg::OnBrowseMapDir() {
    BrowseForFolder(m_strMapDir, IDC_EDIT_MAP_DIR, "Where can I find your Taldrin Map Files Dude?");
}

void CDirSettingsDlg::OnBrowseExeDir() {
    BrowseForFolder(m_strExeDir, IDC_EDIT_EXE_DIR, "Where can I find your Taldrin Exe Files, Dude?");
}

void CDirSettingsDlg::BrowseForFolder(CString& rFolder, int nEditID, LPCSTR lpszTitle) {
    CShellAllocator allocator;
    if (allocator.IsValid()) {
        char szPath[MAX_PATH] = "";
        BROWSEINFOA bi = {};
        bi.hwndOwner = m_hWnd;
        bi.pidlRoot = nullptr;  // the desktop: the whole shell namespace
        bi.pszDisplayName = szPath;
        bi.lpszTitle = lpszTitle;
        bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
        if (LPITEMIDLIST pidl = SHBrowseForFolderA(&bi)) {
            if (SHGetPathFromIDListA(pidl, szPath)) rFolder = szPath;
            allocator.Free(pidl);
        }
    }
    // Also after a cancel or a failure: the edit shows the member.
    ShowFolder(nEditID, rFolder);
}

void CDirSettingsDlg::ShowFolder(int nEditID, const CString& strFolder) {
    CWnd* pEdit = GetDlgItem(nEditID);
    if (pEdit == nullptr) return;
    pEdit->SetWindowText(strFolder);
    pEdit->UpdateWindow();
}
