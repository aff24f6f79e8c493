// The application object: names the settings key, runs the main dialog, tidies up the skin.
#pragma once
#include "afx/app.h"

class CMapApp : public CWinApp {
public:
    CMapApp() = default;  // no name: the framework takes the executable's base name
    ~CMapApp() override = default;

    // Runs the whole visible life of the program; FALSE, so the framework runs no message loop.
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
