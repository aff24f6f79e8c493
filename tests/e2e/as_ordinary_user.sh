#!/bin/sh
# Runs end-to-end scenarios as an ordinary user, for the read-only attribute: Wine keeps it as
# Unix permissions, which bind every user but root. As root the scenarios run as the user nobody,
# with a home and a Wine prefix of its own that end with this run, on the display of the caller
# (started with -ac, so nobody may use it).
# Usage: as_ordinary_user.sh driver.exe PELLORIN.EXE [driver arguments...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
driver=$1
program=$2
shift 2

# The driver's result, and proof that the scenarios ran rather than skipped.
check() {
    printf '%s\n' "$2"
    [ "$1" = 0 ] && ! printf '%s\n' "$2" | grep -q '^\[  SKIPPED \]'
}

if [ "$(id -u)" != 0 ]; then
    status=0
    output=$(PELLORIN_E2E_ORDINARY_USER=1 PELLORIN_E2E_EXE="$program" sh "$here/run_in_desktop.sh" \
        "$driver" "$@" 2>&1) || status=$?
    check "$status" "$output"
    exit
fi

home=$(mktemp -d /tmp/pellorin-ordinary-user.XXXXXX)
chmod 755 "$home"
cp "$driver" "$home/driver.exe"
cp "$program" "$home/PELLORIN.EXE"
cp "$here/run_in_desktop.sh" "$home/"
chown -R nobody "$home"
as_nobody() {
    su nobody -s /bin/sh -c "export HOME='$home' WINEPREFIX='$home/prefix' WINEARCH=win32 WINEDEBUG=-all \
DISPLAY='$DISPLAY'; $1"
}
cleanup() {
    as_nobody "wineserver -k" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
# Wine's services start away from the pipes ctest reads (see scripts/test.sh).
as_nobody "wineboot -i >/dev/null 2>&1 </dev/null; wineserver -w; wineserver -p; \
wine cmd /c exit >/dev/null 2>&1 </dev/null"
status=0
output=$(as_nobody "PELLORIN_E2E_ORDINARY_USER=1 PELLORIN_E2E_EXE='$home/PELLORIN.EXE' \
sh '$home/run_in_desktop.sh' '$home/driver.exe' $*" 2>&1) || status=$?
check "$status" "$output"
