// The test program's application object: a command of its own to see routing reach it.
#pragma once
#include "afx/afx.h"

class TestApp : public CWinApp {
public:
    int m_nAppCommands = 0;
    void OnAppCommand() { ++m_nAppCommands; }

    DECLARE_MESSAGE_MAP()
};

TestApp& TheTestApp();
