// CTextLabel: an owner-drawn button used as a one-line text display; it draws m_strText only.
#pragma once
#include "afx/controls.h"

class CTextLabel : public CButton {
public:
    CTextLabel() = default;
    ~CTextLabel() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CString m_strText;  // set by the owner; the window text is never drawn

    DECLARE_MESSAGE_MAP()
};
