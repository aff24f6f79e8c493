// The benchmark's settings natively: a configuration folder of its own, removed with its folders.
#include <cstdlib>

#include "bench/cli/bench_folders.h"

namespace bench {

void UseBenchSettings(const std::filesystem::path& configDir) {
    setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
}

void ForgetBenchSettings() {}

}  // namespace bench
