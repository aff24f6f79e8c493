// The About box: name, version, credits and one large button with a question behind it.
#pragma once
#include "afx/afx.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void OnPressMe();

    DECLARE_MESSAGE_MAP()
};
