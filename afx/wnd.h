// Windows: a C++ object over an HWND, found again through a handle map. One window procedure
// finds the object and calls its WindowProc; messages go through the object's message map;
// notifications and owner-draw requests are offered to the control's own object first.
#pragma once
#include "afx/cmd_target.h"
#include "afx/cstring.h"

#include <shellapi.h>  // HDROP; after windows.h

class CDC;
class CMenu;

struct CPoint : public POINT {
    CPoint() {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY) {
        x = initX;
        y = initY;
    }
    explicit CPoint(LPARAM lParam) {
        x = (short)LOWORD(lParam);
        y = (short)HIWORD(lParam);
    }
};

struct CRect : public RECT {
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& r) : RECT(r) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;  // a still-attached window is unsubclassed and detached;
                       // the object stops being the main window

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The permanent object attached to hWnd, else a temporary wrapper (never destroys the window).
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);  // into the handle map, without subclassing
    HWND Detach();
    // Attach and route the window's messages through this object (the old procedure becomes the
    // default processing).
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Operations, thin over Win32.
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    int GetDlgCtrlID() const;
    void GetWindowText(CString& rString) const;
    void SetWindowText(LPCSTR lpszString);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    void SetRedraw(BOOL bRedraw = TRUE);
    CWnd* SetFocus();
    // Files dropped from the shell arrive as WM_DROPFILES while the window accepts them.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    BOOL IsIconic() const;
    BOOL IsWindowVisible() const;
    DWORD GetStyle() const;
    CMenu* GetSystemMenu(BOOL bRevert) const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Dispatch.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Sees every WM_COMMAND first. A control's notification is offered to the control
    // (OnChildNotify); otherwise the command goes through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A message about this control that its parent received (WM_COMMAND, WM_DRAWITEM,
    // WM_MEASUREITEM, WM_CTLCOLOR*). TRUE when this control handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();  // the message being handled, to the default processing
    virtual void PostNcDestroy() {}

    // Default handlers (each passes the message to the default processing).
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnSysCommand(UINT nID, LPARAM lParam);
    HCURSOR OnQueryDragIcon();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnLButtonDown(UINT nFlags, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnDropFiles(HDROP hDropInfo);

protected:
    WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before subclassing
    BOOL m_bTemporary = FALSE;
    friend void AfxDeleteTempObjects();
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
