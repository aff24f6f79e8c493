// The skin tests' entry point: an application object and the framework's initialisation, as the
// program has them, then every test.
#include "afx/app.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    CWinApp app("SkinTests");
    if (!AfxWinInit(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW)) return 2;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
