// SkinTestDialog: a modeless dialog on IDD_SKIN_TEST, routed through the framework.
#include "skin_test_dialog.h"

#include "skin_test_resources.h"

BEGIN_MESSAGE_MAP(SkinTestDialog, CWnd)
    ON_BN_CLICKED(IDC_OK_BUTTON, OnOkClicked)
    ON_BN_DOUBLECLICKED(IDC_OK_BUTTON, OnOkDoubleClicked)
END_MESSAGE_MAP()

namespace {

// TRUE for WM_INITDIALOG lets the dialog set its default focus; FALSE for the rest asks for
// default handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

SkinTestDialog::~SkinTestDialog() {
    // Done here while the member controls still exist, as they are destroyed after this body.
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
}

// On false the dialog may already exist; the destructor then destroys it if it was attached.
bool SkinTestDialog::Open() {
    HWND hDlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SKIN_TEST), nullptr,
                                   PlainDialogProc, 0);
    if (hDlg == nullptr || !SubclassWindow(hDlg)) return false;
    // Measured before AutoLoad and the first draw, which may move the buttons.
    m_rcOKTemplate = ChildRect(*CWnd::FromHandle(::GetDlgItem(hDlg, IDC_OK_BUTTON)));
    m_rcNopeTemplate = ChildRect(*CWnd::FromHandle(::GetDlgItem(hDlg, IDC_NOPE_BUTTON)));
    m_btnOK.AutoLoad(IDC_OK_BUTTON, this);
    m_btnCancel.AutoLoad(IDC_CANCEL_BUTTON, this);
    m_btnFoc.AutoLoad(IDC_FOC_BUTTON, this);
    m_btnNope.AutoLoad(IDC_NOPE_BUTTON, this);
    if (!m_listMaps.SubclassDlgItem(IDC_MAP_LIST, this) ||
        !m_listEmpty.SubclassDlgItem(IDC_EMPTY_LIST, this) ||
        !m_lblSelected.SubclassDlgItem(IDC_SELECTED_LABEL, this))
        return false;
    // Needs the list's window, so it comes after the subclassing.
    m_listMaps.SetItemHeight(0, CMapListBox::nRowHeight);
    m_listEmpty.SetItemHeight(0, CMapListBox::nRowHeight);
    ::ShowWindow(m_hWnd, SW_SHOW);
    // Returns only once the first draws have been handled.
    Pump();
    return true;
}

void SkinTestDialog::Pump() {
    // A draw may move a button, which asks for another draw: a few rounds settle everything.
    for (int round = 0; round < 4; ++round) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Paints what is already invalid, without invalidating anything itself.
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

// Gives the child's rectangle in the dialog's client coordinates.
RECT SkinTestDialog::ChildRect(const CWnd& child) const {
    RECT rc;
    ::GetWindowRect(child.m_hWnd, &rc);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

BOOL SkinTestDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Counted before the base class passes the command on to the message map, so the two counters
    // can be compared to see that a click took both steps.
    if (LOWORD(wParam) == IDC_OK_BUTTON && HIWORD(wParam) == BN_CLICKED) ++m_nClicksSeenByOnCommand;
    return CWnd::OnCommand(wParam, lParam);
}

void SkinTestDialog::OnOkClicked() { ++m_nClicksSeenByMessageMap; }

void SkinTestDialog::OnOkDoubleClicked() { ++m_nDoubleClicksSeenByMessageMap; }
