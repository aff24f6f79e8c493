// Test program entry: the application object (as the product has one) and the framework's
// initialisation, then the tests.
#include <cstdio>
#include <gtest/gtest.h>
#include "resource.h"
#include "test_app.h"

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(ID_APP_COMMAND, OnAppCommand)
END_MESSAGE_MAP()

static TestApp theApp;

TestApp& TheTestApp() { return theApp; }

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!AfxWinInit(::GetModuleHandleA(nullptr), nullptr, ::GetCommandLineA(), SW_SHOW)) {
        std::fprintf(stderr, "AfxWinInit failed\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
