#!/bin/sh
# Fails when a Windows program imports a zlib DLL: zlib must be linked into it.
# Usage: imports_no_zlib_dll.sh OBJDUMP PROGRAM...
set -eu
objdump=$1
shift
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  [ -n "$dlls" ] || { echo "$program: no import table found" >&2; exit 1; }
  if printf '%s\n' "$dlls" | grep -Ei '^(zlib|libz)'; then
    echo "$program imports a zlib DLL" >&2
    exit 1
  fi
  echo "$program imports: $(printf '%s ' $dlls)"
done
