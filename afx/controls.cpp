// Buttons, list boxes, progress bars and menus: thin over their messages; owner-draw requests that the parent
// received reach the control's DrawItem and MeasureItem.
#include "afx/controls.h"

#include <commctrl.h>

#include "afx/temp_map.h"

// Turns calls such as SetPos or AddString into synchronous messages to m_hWnd, so the window must
// be attached first and the control itself holds the state. Drawing runs the other way:
// OnChildNotify picks out the owner-draw requests and calls a virtual method for a derived class
// to override. CMenu has no window and passes its handle to the system's menu functions.
IMPLEMENT_DYNAMIC(CButton, CWnd)

BEGIN_MESSAGE_MAP(CButton, CWnd)
END_MESSAGE_MAP()

void CButton::DrawItem(LPDRAWITEMSTRUCT) {
    // An owner-drawn button without a drawing of its own shows nothing.
}

// Answers only WM_DRAWITEM, whose lParam points to the draw structure; other notifications go on
// to CWnd.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

// The result is a set of BST_ bits, so test it with a mask rather than for equality.
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0)); }

// Changes only the pushed look; it does not click the button.
void CButton::SetState(BOOL bHighlight) {
    ::SendMessageA(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0);
}

BEGIN_MESSAGE_MAP(CListBox, CWnd)
END_MESSAGE_MAP()

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    ::SendMessageA(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(nLower), static_cast<LPARAM>(nUpper));
}

int CProgressCtrl::SetPos(int nPos) {
    return static_cast<int>(::SendMessageA(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(nPos), 0));
}

int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0)); }

int CListBox::GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)); }

int CListBox::GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0)); }

// Passing -1 clears the selection, and the list then returns LB_ERR although nothing failed.
int CListBox::SetCurSel(int nSelect) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

// Returns the new item's index, which in a sorted list need not be the last, or a negative error
// code.
int CListBox::AddString(LPCSTR lpszItem) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
}

void CListBox::ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }

// The height travels in the low word of lParam, so only its lower 16 bits count.
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELPARAM(cyItemHeight, 0)));
}

int CListBox::GetItemHeight(int nIndex) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0));
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {
    // An owner-drawn list without a drawing of its own shows nothing.
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {
    // The system's measure stands.
}

// A fixed-height owner-drawn list asks for its measure while it is being created, so one
// subclassed later gets its height through SetItemHeight instead.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM)
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    *pResult = TRUE;
    return TRUE;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    return AfxTempWrapper<CMenu>(hMenu, &CMenu::m_hMenu, &CMenu::m_bTemporary);
}

// With MF_POPUP, nIDNewItem carries a submenu handle, hence its pointer-sized type.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
