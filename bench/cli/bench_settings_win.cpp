// The benchmark's settings on Windows: the registry key of its program name, removed at the end.
#include <windows.h>

#include "bench/cli/bench_folders.h"

namespace bench {

void UseBenchSettings(const std::filesystem::path&) { ForgetBenchSettings(); }

void ForgetBenchSettings() {
    const std::string key = std::string("Software\\Taldrin\\") + kBenchProfile;
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

}  // namespace bench
