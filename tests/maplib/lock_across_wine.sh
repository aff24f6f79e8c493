#!/bin/sh
# The game folder's lock across the Wine boundary: while the native test program holds it (an
# fcntl record lock), the Windows one under Wine finds the folder busy (LockFileEx), and the
# other way round.
# Usage: lock_across_wine.sh path/to/maplib_tests.exe path/to/native/maplib_tests
set -eu
windows=$1
native=$2
if [ ! -x "$native" ]; then
    echo "skipped: the native test program is not built ($native); build the native preset first"
    exit 77
fi
work=$(mktemp -d /tmp/maplib-lock-across.XXXXXX)
holder=
cleanup() {
    rm -f "$work/held"
    [ -z "$holder" ] || wait "$holder" || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/game"

# The path as the given runner's program names it.
path_for() {
    if [ "$1" = wine ]; then winepath -w "$2"; else printf '%s\n' "$2"; fi
}

# hold RUNNER PROGRAM, then probe RUNNER PROGRAM: the prober must find the folder busy.
hold_and_probe() {
    MAPLIB_TESTS_LOCK_HOLDER=1 MAPLIB_TESTS_HOLD_DIR=$(path_for "$1" "$work/game") \
        MAPLIB_TESTS_HELD_MARK=$(path_for "$1" "$work/held") \
        $1 "$2" --gtest_filter='GameFolderLockHolder.*' >"$work/holder.log" 2>&1 &
    holder=$!
    tries=0
    until [ -e "$work/held" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 600 ]; then
            cat "$work/holder.log"
            echo "the holder ($1 $2) did not take the lock"
            return 1
        fi
        sleep 0.1
    done
    output=$(MAPLIB_TESTS_PROBE_DIR=$(path_for "$3" "$work/game") $3 "$4" --gtest_filter='GameFolderLockProbe.*' 2>&1) || true
    printf '%s\n' "$output"
    rm -f "$work/held"
    wait "$holder"
    holder=
    printf '%s\n' "$output" | grep -q '^\[  PASSED  \] 1 test\.'
}

echo "== native holder, Windows prober under Wine"
hold_and_probe env "$native" wine "$windows"
echo "== Windows holder under Wine, native prober"
hold_and_probe wine "$windows" env "$native"
