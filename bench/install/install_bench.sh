#!/bin/sh
# Install benchmark under Wine: a map with a 400 MiB .bin installed over a small map, beside
# CopyFileA and FlushFileBuffers of the same two files. Uses DISPLAY and WINEPREFIX when set,
# else an Xvfb and a prefix of its own (see bench/startup/run_under_wine.sh).
# Usage: bench/install/install_bench.sh [build folder, default build/windows]
root=$(cd "$(dirname "$0")/../.." && pwd)
exec sh "$root/bench/startup/run_under_wine.sh" ../install/install_bench "$@"
