// CBitmapButton: a button whose four looks are bitmaps named by its caption and a state letter.
#include "afx/controls.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

BEGIN_MESSAGE_MAP(CBitmapButton, CButton)
END_MESSAGE_MAP()

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent) {
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    CString strCaption;
    GetWindowText(strCaption);
    LoadBitmaps(strCaption + "U", strCaption + "D", strCaption + "F", strCaption + "X");
    if (m_bitmap.m_hObject == nullptr) return FALSE;
    SizeToContent();
    return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(LPCSTR lpszNormal, LPCSTR lpszSelected, LPCSTR lpszFocus,
                                LPCSTR lpszDisabled) {
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(lpszNormal)) return FALSE;
    // The other looks are optional: a missing one stays empty.
    if (lpszSelected != nullptr) m_bitmapSel.LoadBitmap(lpszSelected);
    if (lpszFocus != nullptr) m_bitmapFocus.LoadBitmap(lpszFocus);
    if (lpszDisabled != nullptr) m_bitmapDisabled.LoadBitmap(lpszDisabled);
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    BITMAP bm;
    if (m_bitmap.m_hObject == nullptr || m_bitmap.GetBitmap(&bm) == 0) return;
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}
