# The frame of the get tests under Wine (sourced once cli is set): a work folder with a friend's
# map canyon and empty map and game folders, a settings profile of the test's own, and at the end
# nginx stopped, the profile and the folder removed. A test redefines stop_more for what it starts.
. "$(dirname "$0")/nginx_loopback.sh"
work=$(mktemp -d /tmp/pellorin-get-wine.XXXXXX)
profile=FETCHTEST$$
nginx_pid=
stop_more() { :; }
cleanup() {
    stop_more
    [ -z "$nginx_pid" ] || { kill "$nginx_pid" 2>/dev/null; wait "$nginx_pid" 2>/dev/null || true; }
    wine reg delete "HKCU\\Software\\Taldrin\\$profile" /f >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }
run() { wine "$cli" --profile "$profile" "$@"; }
mkdir -p "$work/friend" "$work/maps" "$work/game"
printf '[Basic]\r\nName=Canyon Run\r\n' >"$work/friend/canyon.ini"
head -c 300000 /dev/urandom >"$work/friend/canyon.bin"
