// Modal dialogs: the run on a template resource, the dialog's own commands, command routing
// to the parent and the application, and F1 as the help command.
#include "afx/dialog.h"
#include "afx/app.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {
// The dialog object whose window is being created on this thread, and the hook that catches
// that creation.
thread_local CDialog* t_pDialogInit = nullptr;
thread_local HHOOK t_hCreationHook = nullptr;

bool IsDialogClass(HWND hWnd) {
    char szClass[16];
    return ::GetClassNameA(hWnd, szClass, sizeof szClass) > 0 && lstrcmpA(szClass, "#32770") == 0;
}

// Attaches the dialog window to its object as soon as the window exists, so that WM_CREATE and
// everything after it go through the object's message map.
LRESULT CALLBACK DialogCreationHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_CREATEWND && t_pDialogInit != nullptr) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (IsDialogClass(hWnd) && t_pDialogInit->SubclassWindow(hWnd)) {
            t_pDialogInit = nullptr;
            ::UnhookWindowsHookEx(t_hCreationHook);
            t_hCreationHook = nullptr;
            return 0;
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Holds the creation hook for one DialogBoxParam call.
class CreationHookScope {
public:
    explicit CreationHookScope(CDialog* pDialog) {
        t_hCreationHook = ::SetWindowsHookExA(WH_CBT, DialogCreationHook, nullptr, ::GetCurrentThreadId());
        if (t_hCreationHook != nullptr) t_pDialogInit = pDialog;
    }
    ~CreationHookScope() {
        if (t_hCreationHook != nullptr) ::UnhookWindowsHookEx(t_hCreationHook);
        t_hCreationHook = nullptr;
        t_pDialogInit = nullptr;
    }
    bool Installed() const { return t_pDialogInit != nullptr; }
    CreationHookScope(const CreationHookScope&) = delete;
    CreationHookScope& operator=(const CreationHookScope&) = delete;
};

// F1 without Shift, Ctrl or Alt in any modal dialog loop of the thread sends ID_HELP to the
// main window (to the dialog itself when there is no main window).
thread_local HHOOK t_hHelpHook = nullptr;
thread_local int t_nModalDepth = 0;

bool ModifierDown() {
    return ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
}

LRESULT CALLBACK HelpKeyFilter(int nCode, WPARAM wParam, LPARAM lParam) {
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    if (nCode == MSGF_DIALOGBOX && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && !ModifierDown()) {
        CWinApp* pApp = AfxGetApp();
        HWND hWndTarget = pApp && pApp->m_pMainWnd ? pApp->m_pMainWnd->m_hWnd : nullptr;
        if (hWndTarget == nullptr) hWndTarget = ::GetAncestor(pMsg->hwnd, GA_ROOT);
        ::SendMessageA(hWndTarget, WM_COMMAND, ID_HELP, 0);
        return 1;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Holds the help-key filter while at least one modal run of this layer is active.
class HelpKeyScope {
public:
    HelpKeyScope() {
        if (t_nModalDepth++ == 0)
            t_hHelpHook = ::SetWindowsHookExA(WH_MSGFILTER, HelpKeyFilter, nullptr, ::GetCurrentThreadId());
    }
    ~HelpKeyScope() {
        if (--t_nModalDepth == 0 && t_hHelpHook != nullptr) {
            ::UnhookWindowsHookEx(t_hHelpHook);
            t_hHelpHook = nullptr;
        }
    }
    HelpKeyScope(const HelpKeyScope&) = delete;
    HelpKeyScope& operator=(const HelpKeyScope&) = delete;
};

// Every message of the dialog reaches the object through its subclassed window procedure, so
// the dialog procedure leaves everything to the dialog manager.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    HWND hWndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    CWinApp* pApp = AfxGetApp();
    if (hWndOwner == nullptr && pApp != nullptr && pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd != this)
        hWndOwner = pApp->m_pMainWnd->m_hWnd;

    HelpKeyScope helpKeys;
    CreationHookScope creation(this);
    if (!creation.Installed()) return -1;
    return ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), hWndOwner, AfxDlgProc,
                             0);
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    if (m_hWnd == nullptr) return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode) {
    if (CWnd::OnCmdMsg(nID, nCode)) return TRUE;
    if (nCode != 0) return FALSE;  // only commands travel on; control notifications stay with the dialog
    CWnd* pParent = FromHandlePermanent(::GetParent(m_hWnd));
    if (pParent != nullptr && pParent->OnCmdMsg(nID, nCode)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_INITDIALOG) {
        *pResult = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}
