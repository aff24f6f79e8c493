#!/bin/sh
# Start-up benchmark: PELLORIN.EXE until its window has painted, beside an empty dialog.
# Usage: bench/startup/startup_bench.sh [build folder]
exec sh "$(dirname "$0")/run_under_wine.sh" startup_bench "$@"
