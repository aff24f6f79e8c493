#!/bin/sh
# Fill benchmark: a folder of 10,000 maps; PELLORIN.EXE until its list holds them all, and its
# refresh after Options, beside the least code doing the same work; with peak memory.
# Usage: bench/startup/fill_bench.sh [build folder]
exec sh "$(dirname "$0")/run_under_wine.sh" fill_bench "$@"
