// The folder settings dialog; constructed without being shown, it reads the stored folders.
#pragma once
#include "afx/afx.h"

class CDirSettingsDlg : public CDialog {
public:
    explicit CDirSettingsDlg(CWnd* pParent = nullptr);  // reads MapDir and ExeDir

    CString m_strMapDir;
    CString m_strExeDir;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Stores the two folders as browsed (not as typed) and closes.
    void OnOK() override;
    void OnBrowseMapDir();
    void OnBrowseExeDir();

    DECLARE_MESSAGE_MAP()

private:
    // The shell's folder browser; a confirmed file-system folder replaces rFolder.
    void BrowseForFolder(CString& rFolder, int nEditID, LPCSTR lpszTitle);
    void ShowFolder(int nEditID, const CString& strFolder);
};
