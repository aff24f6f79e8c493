// CWnd: the handle map, attaching and subclassing, and the thin operations over Win32.
#include "afx/wnd.h"
#include <unordered_map>
#include "afx/app.h"
#include "afx/controls.h"
#include "afx/temp_map.h"

// Connects window handles to CWnd objects and forwards window operations to Win32. Attach enters
// an object in the permanent map, and SubclassWindow also routes the window's messages to
// AfxWndProc, keeping the old procedure in m_pfnSuper. FromHandle looks in the permanent map first
// and otherwise returns a temporary wrapper, which must not be kept after the temporary maps are
// emptied. Detach and UnsubclassWindow undo the link without destroying the window.
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {
// Permanent objects: the windows attached to a CWnd for as long as the object says.
std::unordered_map<HWND, CWnd*>& PermanentWindows() {
    // Built on first use, so the map exists even for a window attached during static
    // initialisation.
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}
}  // namespace

CWnd::~CWnd() {
    // A temporary wrapper has no map entry of its own and changed no window procedure, so it has
    // nothing to undo.
    if (m_bTemporary) return;
    if (m_pfnSuper != nullptr)
        UnsubclassWindow();
    else if (m_hWnd != nullptr)
        Detach();
    CWinApp* pApp = AfxGetApp();
    // Clears the application's pointer so that it does not outlive the main window object.
    if (pApp != nullptr && pApp->m_pMainWnd == this) pApp->m_pMainWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    auto it = PermanentWindows().find(hWnd);
    return it == PermanentWindows().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
    return AfxTempWrapper<CWnd>(hWnd, &CWnd::m_hWnd, &CWnd::m_bTemporary);
}

BOOL CWnd::Attach(HWND hWndNew) {
    // Keeps the map one to one: an object holds at most one window, and a window has at most one
    // permanent object. Temporary wrappers cannot become permanent.
    if (hWndNew == nullptr || m_hWnd != nullptr || m_bTemporary || FromHandlePermanent(hWndNew) != nullptr)
        return FALSE;
    PermanentWindows()[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr) PermanentWindows().erase(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attaching comes before the procedure is replaced, so the handle is already in the map when
    // AfxWndProc gets its first message. If the replacement fails, Detach takes the entry out
    // again.
    if (!Attach(hWnd)) return FALSE;
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (pfnOld == nullptr) {
        Detach();
        return FALSE;
    }
    m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr) return FALSE;
    // A missing control gives a null handle, which Attach refuses, so the result is FALSE.
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
    // The old procedure goes back while the handle is still known, since Detach clears m_hWnd.
    // After an earlier Detach there is no window left to restore, and only m_pfnSuper is reset.
    if (m_pfnSuper != nullptr && m_hWnd != nullptr)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

void CWnd::GetWindowText(CString& rString) const {
    int nLength = ::GetWindowTextLengthA(m_hWnd);
    std::string text(static_cast<size_t>(nLength) + 1, '\0');
    int nCopied = ::GetWindowTextA(m_hWnd, &text[0], nLength + 1);
    // The reported length can exceed what is copied, so the text is cut to the real count. "Open"
    // takes a buffer of 5 and is cut to 4; a failed copy gives an empty string.
    text.resize(static_cast<size_t>(nCopied > 0 ? nCopied : 0));
    rString = CString(text);
}

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

// Converts the rectangle as two points, left-top and right-bottom. With the client origin at
// screen (100, 50), the rectangle (110, 60, 150, 90) becomes (10, 10, 50, 40).
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

// A null pwndTo converts to screen coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null pWndInsertAfter equals HWND_TOP, so the window moves to the top of the Z order unless
    // nFlags holds SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }

// Turning redraw back on does not repaint by itself what changed meanwhile; the caller invalidates
// the window for that.
void CWnd::SetRedraw(BOOL bRedraw) { ::SendMessageA(m_hWnd, WM_SETREDRAW, static_cast<WPARAM>(bRedraw), 0); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                                  reinterpret_cast<LPARAM>(hIcon)));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

// Returns before the message is handled, unlike SendMessage, so data that lParam points to must
// outlive this call.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
