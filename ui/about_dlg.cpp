// The About box: its button asks a question and closes the box, whatever the answer.
#include "ui/about_dlg.h"

#include "ui/resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnPressMe)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

void CAboutDlg::OnPressMe() {
    AfxMessageBox("Reboot Universe?", MB_YESNOCANCEL | MB_ICONQUESTION, 0);
    EndDialog(0);
}
