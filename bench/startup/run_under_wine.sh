#!/bin/sh
# Runs one of the start-up benchmarks under Wine. Uses DISPLAY and WINEPREFIX when they are set;
# otherwise starts an X display (24-bit) and a fresh 32-bit prefix of its own, and stops them
# afterwards. Usage: run_under_wine.sh <benchmark name> [build folder, default build/windows]
# [the benchmark's arguments]
set -eu
name=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${2:-$root/build/windows}
shift $(($# < 2 ? $# : 2))
exe="$build/bench/startup/$name.exe"
[ -f "$exe" ] || { echo "$exe is not built (cmake --build $build --target $name)" >&2; exit 1; }

work=$(mktemp -d /tmp/pellorin-bench.XXXXXX)
xvfb=""
cleanup() {
    [ -n "${own_prefix:-}" ] && WINEPREFIX="$own_prefix" wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export WINEARCH=win32 WINEDEBUG=-all
if [ -z "${DISPLAY:-}" ]; then
    n=60
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    tries=0
    until [ -e "/tmp/.X11-unix/X$n" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 200 ] || { echo "Xvfb :$n did not start" >&2; exit 1; }
        sleep 0.1
    done
    export DISPLAY=":$n"
fi
if [ -z "${WINEPREFIX:-}" ]; then
    own_prefix="$work/prefix"
    export WINEPREFIX="$own_prefix"
    wineboot -i >/dev/null 2>&1
    # The caption-glyph font, which Debian's Wine leaves out of a new prefix; no other font.
    cp /usr/share/wine/fonts/marlett.ttf "$own_prefix/drive_c/windows/Fonts/"
    wineserver -p || true  # keeps one server for the whole run; fails when one runs already
fi
wine "$exe" "$@"
