// The command-line tests' settings under Wine: PELLORIN's registry key, emptied before and after.
#include <windows.h>

#include "tests/cli/cli_fixture.h"

namespace {

void ForgetProgramKey() {
    const LSTATUS result = RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Taldrin\\PELLORIN");
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
        ADD_FAILURE() << "cannot empty the settings: " << result;
}

}  // namespace

void StartCliSettings(const std::string&) { ForgetProgramKey(); }

void EndCliSettings() { ForgetProgramKey(); }
