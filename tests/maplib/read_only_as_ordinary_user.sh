#!/bin/sh
# Runs the read-only tests of the map library's suite as an ordinary user: the attribute (under
# Wine kept as Unix permissions) binds every user but root. Takes the native test program or the
# Windows one (maplib_tests.exe, run under Wine).
# Usage: read_only_as_ordinary_user.sh path/to/maplib_tests[.exe]
set -eu
exe=$1
filter='--gtest_filter=*ReadOnly*'
case $exe in
*.exe) runner=wine name=maplib_tests.exe ;;
*) runner= name=maplib_tests ;;
esac

# Every test ran and passed, none was skipped.
check() {
    printf '%s\n' "$1"
    printf '%s\n' "$1" | grep -q '^\[  PASSED  \] [1-9][0-9]* tests\?\.' &&
        ! printf '%s\n' "$1" | grep -q '^\[  \(FAILED\|SKIPPED\) \]'
}

if [ "$(id -u)" != 0 ]; then
    check "$(MAPLIB_TESTS_ORDINARY_USER=1 $runner "$exe" "$filter" 2>&1)"
    exit
fi

# As root: the user nobody, with a home (and a Wine prefix) of its own that end with this run.
home=$(mktemp -d /tmp/maplib-ordinary-user.XXXXXX)
chmod 755 "$home"
chown nobody "$home"
cp "$exe" "$home/$name"
chmod 755 "$home/$name"
as_nobody() {
    su nobody -s /bin/sh -c "HOME='$home' XDG_CONFIG_HOME='$home/config' TMPDIR='$home' WINEPREFIX='$home/prefix' WINEARCH=win32 WINEDEBUG=-all $1"
}
status=0
output=$(as_nobody "MAPLIB_TESTS_ORDINARY_USER=1 $runner '$home/$name' '$filter' 2>&1") || status=$?
[ -z "$runner" ] || as_nobody "wineserver -k" || true
rm -rf "$home"
check "$output" && exit "$status"
