// The command-line tests' settings natively: a private configuration folder, open to the
// ordinary user some tests run the program as.
#include <cstdlib>
#include <sys/stat.h>

#include "tests/cli/cli_fixture.h"

void StartCliSettings(const std::string& configFolder) {
    MakeFolder(configFolder);
    chmod(configFolder.c_str(), 0777);
    setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
}

void EndCliSettings() { unsetenv("XDG_CONFIG_HOME"); }

std::string CliSettingsFile(const std::string& programName) {
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Taldrin/" + programName + ".ini";
}
