// The one window procedure of the layer and the message dispatch: message maps, commands,
// notifications offered back to the control, owner-draw and colour requests to the child object.
#include <exception>
#include "afx/app.h"
#include "afx/file.h"
#include "afx/gdi.h"
#include "afx/wnd.h"

// AfxWndProc turns a window handle into its permanent object, records the message in a
// thread-local slot and calls the virtual WindowProc. WindowProc asks OnWndMsg first and falls
// back to DefWindowProc when the answer is FALSE. OnWndMsg sends commands through OnCommand,
// offers drawing, measuring and colour requests to the child's OnChildNotify, and looks up what is
// left in the message map, where the entry's signature code decides how the handler is called. A
// handler reaches the default processing through Default, which reads the recorded message back
// and so depends on that message still being handled.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {
// The message being handled on this thread, for Default().
struct CurrentMessage {
    HWND hWnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
thread_local CurrentMessage t_current;
thread_local int t_nDepth = 0;  // nesting of AfxWndProc calls

// Sets the current message for one AfxWndProc call; when the outermost call ends, the
// temporary wrappers made while handling it are released.
class MessageScope {
public:
    // Keeping the previous value lets messages nest: when a WM_COMMAND handler sends WM_SETTEXT,
    // that becomes current for a while, then WM_COMMAND is current again and a later Default()
    // forwards the right one.
    MessageScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) : m_saved(t_current) {
        t_current = {hWnd, message, wParam, lParam};
        ++t_nDepth;
    }
    ~MessageScope() {
        t_current = m_saved;
        // An outer handler may still hold temporary wrappers, so a nested call going from depth 2
        // to 1 leaves them alone. Pointers to them must not be kept beyond the outermost message.
        if (--t_nDepth == 0) AfxDeleteTempObjects();
    }
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;

private:
    CurrentMessage m_saved;
};

// The window has been destroyed: it leaves the handle map and stops being the main window.
void WindowDestroyed(CWnd* pWnd) {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == pWnd) pApp->m_pMainWnd = nullptr;
    pWnd->UnsubclassWindow();
    // This comes last because an override may delete the object here; pWnd must not be touched
    // afterwards.
    pWnd->PostNcDestroy();
}

// The child object that a WM_DRAWITEM, WM_MEASUREITEM or WM_CTLCOLOR* of hWndParent is about.
CWnd* ChildOfNotification(HWND hWndParent, UINT message, LPARAM lParam) {
    HWND hWndChild = nullptr;
    if (message == WM_DRAWITEM) {
        auto* pDraw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // For a menu, hwndItem holds a menu handle, which must not be looked up as a window.
        if (pDraw->CtlType != ODT_MENU) hWndChild = pDraw->hwndItem;
    } else if (message == WM_MEASUREITEM) {
        auto* pMeasure = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        // WM_MEASUREITEM brings no window handle, only the control's ID, so the child is searched
        // for under the parent.
        if (pMeasure->CtlType != ODT_MENU)
            hWndChild = ::GetDlgItem(hWndParent, static_cast<int>(pMeasure->CtlID));
    } else {
        hWndChild = reinterpret_cast<HWND>(lParam);
    }
    // WM_CTLCOLORDLG carries the dialog's own handle; without this test the window would be asked
    // as if it were its own child.
    if (hWndChild == nullptr || hWndChild == hWndParent) return nullptr;
    return CWnd::FromHandlePermanent(hWndChild);
}

// The colour messages have consecutive numbers, from 0x0132 to 0x0138, so a range test covers
// them.
bool IsCtlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }
}  // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    MessageScope scope(hWnd, message, wParam, lParam);
    LRESULT lResult = 0;
    // Errors must not unwind into the system's code that called us: tell the user and go on.
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (const CFileException& e) {
        e.ReportError();
    } catch (const std::exception& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONSTOP);
    }
    // Runs after WindowProc, even one that threw, because the old procedure must still see
    // WM_NCDESTROY through the object, and the handle map must not keep a dead handle.
    if (message == WM_NCDESTROY) WindowDestroyed(pWnd);
    return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        // FALSE sends an unclaimed command to the default processing; the map is not searched for
        // WM_COMMAND as a plain message.
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM || IsCtlColorMessage(message)) {
        CWnd* pChild = ChildOfNotification(m_hWnd, message, lParam);
        // A child that declines leaves the request to this window's own map. ReflectChildNotify
        // takes only WM_COMMAND, so a control wanting these requests has to override
        // OnChildNotify.
        if (pChild != nullptr && pChild->OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
    }

    // One map entry serves all the colour messages; the handler tells them apart by its last
    // argument.
    UINT nKey = IsCtlColorMessage(message) ? AFX_WM_CTLCOLOR : message;
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), nKey, 0, 0);
    if (e == nullptr) return FALSE;

    LRESULT lResult = 0;
    // The map stores handlers under one common pointer type, so each case must restore the exact
    // signature before the call. An entry whose nSig does not match its handler would be called
    // with wrong arguments. Handlers returning void leave the result 0.
    switch (e->nSig) {
    case AfxSig_vv: (this->*e->pfn)(); break;
    case AfxSig_vPAINT: (this->*AfxBitCast<void (CWnd::*)()>(e->pfn))(); break;
    case AfxSig_vwl:
        (this->*AfxBitCast<void (CWnd::*)(UINT, LPARAM)>(e->pfn))(static_cast<UINT>(wParam), lParam);
        break;
    case AfxSig_hv:
        lResult = reinterpret_cast<LRESULT>((this->*AfxBitCast<HCURSOR (CWnd::*)()>(e->pfn))());
        break;
    case AfxSig_is:
        lResult = (this->*AfxBitCast<int (CWnd::*)(LPCREATESTRUCT)>(e->pfn))(
            reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    // The last argument counts from WM_CTLCOLORMSGBOX: WM_CTLCOLORSTATIC gives 0x0138 - 0x0132 =
    // 6, which is CTLCOLOR_STATIC.
    case AfxSig_hDWw:
        lResult = reinterpret_cast<LRESULT>((this->*AfxBitCast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(e->pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
            message - WM_CTLCOLORMSGBOX));
        break;
    // CPoint sign-extends both halves, as coordinates can be negative: lParam 0x0014FFF6 becomes x
    // = -10, y = 20.
    case AfxSig_vwp:
        (this->*AfxBitCast<void (CWnd::*)(UINT, CPoint)>(e->pfn))(static_cast<UINT>(wParam), CPoint(lParam));
        break;
    case AfxSig_lp: lResult = (this->*AfxBitCast<LRESULT (CWnd::*)(CPoint)>(e->pfn))(CPoint(lParam)); break;
    case AfxSig_vwww:
        (this->*AfxBitCast<void (CWnd::*)(UINT, UINT, UINT)>(e->pfn))(static_cast<UINT>(wParam),
                                                                      LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vD:
        (this->*AfxBitCast<void (CWnd::*)(HDROP)>(e->pfn))(reinterpret_cast<HDROP>(wParam));
        break;
    case AfxSig_lwl:
        lResult = (this->*AfxBitCast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam);
        break;
    default: return FALSE;
    }
    *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    if (hWndCtrl == nullptr)
        return OnCmdMsg(LOWORD(wParam), 0);  // menu, accelerator or posted command: code 0 alike
    CWnd* pCtrl = FromHandlePermanent(hWndCtrl);
    LRESULT lResult = 0;
    // TRUE from the control ends the matter and the parent's handlers never see the notification.
    // lResult is dropped, since OnWndMsg reports 1 for a handled command.
    if (pCtrl != nullptr && pCtrl->OnChildNotify(WM_COMMAND, wParam, lParam, &lResult)) return TRUE;
    // The low word is the control's ID and the high word its notification code: 0x030003E9 is code
    // 0x0300 (EN_CHANGE) from control 1001.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* pResult) {
    if (message != WM_COMMAND) return FALSE;
    const AFX_MSGMAP_ENTRY* e =
        AfxFindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    if (e == nullptr || e->nSig != AfxSig_vv) return FALSE;
    (this->*e->pfn)();
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The old procedure may be a special handle rather than a plain function address, so it has to
    // go through CallWindowProc.
    if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    if (t_current.hWnd != m_hWnd) return 0;  // not inside the handling of one of this window's messages
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

// These handlers ignore their parameters: Default() forwards the recorded message, so changing an
// argument before calling the base handler does not alter what the default processing sees.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }

void CWnd::OnPaint() { Default(); }

void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }

HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }

LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }

void CWnd::OnChar(UINT, UINT, UINT) { Default(); }

void CWnd::OnDropFiles(HDROP) { Default(); }
