// Modal dialogs on template resources, and data exchange between members and controls.
#pragma once
#include "afx/wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
    HWND PrepareCtrl(int nIDC);  // the control's window; null when missing
};

// Subclasses the control into rControl the first time; later exchanges leave it.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Window text of the control <-> value.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog on its template from the resource module. Without a parent the main
    // window (when it has a window) owns the dialog while it runs. -1 when it cannot be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();  // loading exchange; TRUE
    virtual void OnOK();          // saving exchange, then EndDialog(IDOK)
    virtual void OnCancel();      // EndDialog(IDCANCEL)
    virtual void DoDataExchange(CDataExchange* pDX);

    // Own map chain first; an unhandled command then goes to the parent window, then the
    // application.
    BOOL OnCmdMsg(UINT nID, int nCode) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    UINT m_nIDHelp;
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()
};
