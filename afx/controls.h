// Standard controls: buttons, the bitmap button base, list boxes, progress bars, and menus.
#pragma once
#include "afx/wnd.h"
#include "afx/gdi.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    // Owner-draw request of this button (WM_DRAWITEM reaches it through its parent).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    UINT GetState() const;
    void SetState(BOOL bHighlight);

    DECLARE_MESSAGE_MAP()
};

// A button whose looks are bitmaps named after its caption: caption + "U", "D", "F", "X".
class CBitmapButton : public CButton {
public:
    // Subclasses control nID of pParent, loads the four bitmaps by its caption and sizes the
    // button to the normal one. FALSE when the control or the normal bitmap is missing.
    BOOL AutoLoad(UINT nID, CWnd* pParent);
    // Empties all four, then loads them; when the normal one fails, the others are not loaded.
    BOOL LoadBitmaps(LPCSTR lpszNormal, LPCSTR lpszSelected = nullptr, LPCSTR lpszFocus = nullptr,
                     LPCSTR lpszDisabled = nullptr);
    void SizeToContent();  // SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE

    CBitmap m_bitmap;     // normal
    CBitmap m_bitmapSel;  // pushed
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;

    DECLARE_DYNAMIC(CBitmapButton)
    DECLARE_MESSAGE_MAP()
};

class CListBox : public CWnd {
public:
    int GetCount() const;
    int GetCurSel() const;  // LB_ERR (-1) when nothing is selected
    int SetCurSel(int nSelect);
    int AddString(LPCSTR lpszItem);  // LB_ADDSTRING; without LBS_HASSTRINGS the pointer is item data
    void ResetContent();
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    DECLARE_MESSAGE_MAP()
};

// A progress bar of the common controls (msctls_progress32, registered by
// InitCommonControlsEx with ICC_PROGRESS_CLASS).
class CProgressCtrl : public CWnd {
public:
    void SetRange32(int nLower, int nUpper);
    int SetPos(int nPos);  // the earlier position
    int GetPos() const;
};

class CMenu : public CObject {
public:
    HMENU m_hMenu = nullptr;
    static CMenu* FromHandle(HMENU hMenu);  // temporary wrapper; never destroys the menu
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    int GetMenuItemCount() const;

private:
    BOOL m_bTemporary = FALSE;
    friend void AfxDeleteTempObjects();
};
