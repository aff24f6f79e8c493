// Data exchange between a dialog's members and its controls.
#include "afx/dialog.h"

// Finds a dialog's control by id, then binds an object to it or copies its text in the direction
// m_bSaveAndValidate gives.
HWND CDataExchange::PrepareCtrl(int nIDC) { return ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC); }

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Each UpdateData call may come through here again, but subclassing must happen once.
    if (rControl.m_hWnd != nullptr) return;  // bound already
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (hWndCtrl != nullptr) rControl.SubclassWindow(hWndCtrl);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Without the control, value stays as it was.
    if (hWndCtrl == nullptr) return;
    CWnd* pCtrl = CWnd::FromHandle(hWndCtrl);
    if (pDX->m_bSaveAndValidate)
        pCtrl->GetWindowText(value);
    else
        pCtrl->SetWindowText(value);
}
