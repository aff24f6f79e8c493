#!/usr/bin/env bash
# The test command: installs what is missing, builds both configurations, starts its own X
# displays and Wine prefixes, runs every suite, and stops only what it started.
# While working on one part: PELLORIN_PRESETS="native windows" limits the configurations, and any
# arguments go to every ctest call (scripts/test.sh -R e2e.Install).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/setup.sh
scripts/check_format.sh

jobs=$(nproc)
presets=${PELLORIN_PRESETS:-native windows fuzz}
has_preset() { [[ " $presets " == *" $1 "* ]]; }
for preset in $presets; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

work=$(mktemp -d /tmp/pellorin-test.XXXXXX)
pids=()
cleanup() {
  for prefix in "$work"/prefix24 "$work"/prefix8 "$work"/prefix144 "$work"/prefix192; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# An X display on the first free number, of the given depth and size (1024x768 unless given);
# its number goes into display_number.
start_display() {
  local depth=$1 size=${2:-1024x768} n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${size}x$depth" -nolisten tcp -ac >"$work/xvfb$n.log" 2>&1 &
  pids+=($!)
  local deadline=$((SECONDS + 20))
  until [ -e "/tmp/.X11-unix/X$n" ]; do
    [ $SECONDS -lt $deadline ] || { echo "Xvfb :$n did not start" >&2; exit 1; }
    sleep 0.1
  done
  display_number=$n
}

# A fresh 32-bit Wine prefix with a kept-alive server. Wine's own services start with the first
# program of a server and outlive it; start them here, away from the pipes ctest reads, or ctest
# waits for them to close their copy of a test's output. Debian's Wine leaves the caption-glyph
# font out of a new prefix (caption buttons would show letters); only that font is added, since
# the dialog font beside it would change the metrics the end-to-end tests check. The prefix reports
# the DPI given (96 unless given) to every program: LogPixels, as a user sets it for a large screen.
# A program that crashes ends at once, its backtrace in the test's output: Wine's debugger shows
# no crash dialog that would wait for a click until the test's timeout.
start_prefix() {
  local prefix=$1 display=$2 dpi=${3:-96}
  export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all DISPLAY=":$display"
  wineboot -i >/dev/null 2>&1 </dev/null
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
  wineserver -w
  cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 </dev/null
}

start_display 24; d24=$display_number
start_display 8; d8=$display_number
# Room for the window at 192 DPI, twice its size at 96.
start_display 24 2048x1536; dlarge=$display_number
start_prefix "$work/prefix24" "$d24"
start_prefix "$work/prefix8" "$d8"
start_prefix "$work/prefix144" "$dlarge" 144
start_prefix "$work/prefix192" "$dlarge" 192

export WINEARCH=win32 WINEDEBUG=-all
export DISPLAY=":$d24" WINEPREFIX="$work/prefix24" PELLORIN_E2E_DPI=96
export PELLORIN_DISPLAY8=":$d8" PELLORIN_WINEPREFIX8="$work/prefix8"
export PELLORIN_DISPLAY_LARGE=":$dlarge" PELLORIN_WINEPREFIX144="$work/prefix144" PELLORIN_WINEPREFIX192="$work/prefix192"

status=0
if has_preset native; then
  echo "== native tests"
  ctest --preset native -j "$jobs" --timeout 300 "$@" || status=1
fi
if has_preset windows; then
  echo "== Windows tests under Wine"
  ctest --preset windows --timeout 900 "$@" || status=1
fi
if has_preset fuzz; then
  echo "== fuzzing"
  ctest --preset fuzz "$@" || status=1
fi
exit $status
