// CTextLabel: an owner-drawn button used as a one-line text display; it draws m_strText only,
// and a screen reader hears m_strText as its name.
#pragma once
#include "afx/controls.h"
#include "skin/accessible_texts.h"

class CTextLabel : public CButton, public AccessibleTextSource {
public:
    CTextLabel() = default;
    ~CTextLabel() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    bool GetAccessibleName(CString& strName) const override;
    long GetAccessibleRole() const override;  // a text, not a button

    CString m_strText;  // set by the owner; the window text is never drawn

protected:
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
