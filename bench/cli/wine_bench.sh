#!/bin/sh
# Runs one of the command-line benchmarks as the Windows build under Wine: the Windows
# pellorin-cli.exe and baselines, in the prefix and display of bench/startup/run_under_wine.sh.
# Usage: bench/cli/wine_bench.sh bench_cli_install [its arguments]
root=$(cd "$(dirname "$0")/../.." && pwd)
name=$1
shift
exec sh "$root/bench/startup/run_under_wine.sh" "../cli/$name" "$root/build/windows" "$@"
