// The Windows test program's start: an application object named after this program, as the
// product has, so that the settings reach the registry through its profile calls.
#include <gtest/gtest.h>

#include "afx/app.h"

int main(int argc, char** argv) {
    CWinApp app;
    if (!AfxWinInit(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_HIDE)) return 2;
    app.SetRegistryKey("Taldrin");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
