#!/usr/bin/env bash
# Makes the two packages players download, named by the project's version: the portable Windows
# zip (from the windows configuration) and the Debian package of the command-line program (from
# the native one). Installs what is missing first, builds both configurations, runs cpack in
# each, and prints where the packages are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/setup.sh

made=()
for preset in windows native; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  # cpack names what it made in a line "CPack: - package: PATH generated."
  output=$(cd "build/$preset" && cpack)
  made+=("$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$output")")
done

echo "package: made"
for package in "${made[@]}"; do
  echo "  $package ($(stat -c %s "$package") bytes)"
done
