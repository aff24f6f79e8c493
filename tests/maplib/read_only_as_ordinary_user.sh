#!/bin/sh
# Runs the read-only slot file test of the Windows suite as an ordinary user: Wine keeps the
# read-only attribute as Unix permissions, which bind every user but root.
# Usage: read_only_as_ordinary_user.sh path/to/maplib_tests.exe
set -eu
exe=$1
filter='--gtest_filter=InstallerTest.ReadOnly*'

check() {
    printf '%s\n' "$1"
    printf '%s\n' "$1" | grep -q '^\[  PASSED  \] 1 test\.'
}

if [ "$(id -u)" != 0 ]; then
    check "$(MAPLIB_TESTS_ORDINARY_USER=1 wine "$exe" "$filter" 2>&1)"
    exit
fi

# As root: the user nobody, with a home and a Wine prefix of its own that end with this run.
home=$(mktemp -d /tmp/maplib-ordinary-user.XXXXXX)
chmod 755 "$home"
chown nobody "$home"
cp "$exe" "$home/maplib_tests.exe"
as_nobody() {
    su nobody -s /bin/sh -c "HOME='$home' WINEPREFIX='$home/prefix' WINEARCH=win32 WINEDEBUG=-all $1"
}
status=0
output=$(as_nobody "MAPLIB_TESTS_ORDINARY_USER=1 wine '$home/maplib_tests.exe' '$filter' 2>&1") || status=$?
as_nobody "wineserver -k" || true
rm -rf "$home"
check "$output" && exit "$status"
