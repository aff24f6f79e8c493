#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format (.clang-format) makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format: the files above are not formatted; run: clang-format -i FILE..." >&2
  exit 1
fi
echo "format: ${#files[@]} C++ files formatted"
