// The command-line tests' settings under Wine: the programs' registry keys, removed before and after.
#include <windows.h>

#include "tests/cli/cli_fixture.h"

namespace {

void ExpectGone(LSTATUS result, const std::string& key) {
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) {
        ADD_FAILURE() << "cannot remove " << key << ": " << result;
    }
}

// Its values and subkeys, then the key itself, which RegDeleteTreeA leaves.
void ForgetProgramKeys() {
    for (const std::string name : {"PELLORIN", kOtherProfile}) {
        const std::string key = "Software\\Taldrin\\" + name;
        ExpectGone(RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str()), key);
        ExpectGone(RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str()), key);
    }
}

}  // namespace

void StartCliSettings(const std::string&) { ForgetProgramKeys(); }

void EndCliSettings() { ForgetProgramKeys(); }
