// Entry point of the end-to-end driver. Under a Wine virtual desktop (explorer /desktop) the
// exit code does not reach the caller, so the result is also written where
// PELLORIN_E2E_STATUS names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (const char* statusFile = std::getenv("PELLORIN_E2E_STATUS")) {
        if (FILE* file = std::fopen(statusFile, "w")) {
            std::fprintf(file, "%d\n", result);
            std::fclose(file);
        }
    }
    return result;
}
