#!/bin/sh
# serve natively, on a free loopback port: one player's map folder served, a map got from it by
# another player's get into another folder (bytes checked), searched twice through sources (the
# second refresh answered 304), a file changed after it was listed refused until the index is
# asked for again, the table of refused requests and limits (refusals.py) against the real
# process, and SIGINT (Ctrl+C) ending it with exit code 0.
# Usage: serve_test.sh path/to/pellorin-cli
set -eu
cli=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/pellorin-serve.XXXXXX)
. "$here/serve_support.sh"
friend() { "$cli" --profile FRIEND "$@"; }
me() { "$cli" --profile ME "$@"; }

make_friend_maps "$work/friend"
mkdir -p "$work/maps" "$work/game"
friend config --maps "$work/friend" --game "$work/game" >/dev/null
me config --maps "$work/maps" --game "$work/game" >/dev/null
start_serve "$cli" --profile FRIEND serve --port 0
get_and_search me "$work/maps" "$work/friend" friend

# A file changed after it was listed is not sent; the index asked for again lists its new bytes.
old=$(sha256sum "$work/friend/delta.bin" | cut -c1-64)
printf 'delta bin, changed' >"$work/friend/delta.bin"
[ "$(curl -s -o /dev/null -w '%{http_code}' "${url}files/$old")" = 404 ] || fail "a changed file was sent"
curl -s "${url}index.json" | grep -q "$(sha256sum "$work/friend/delta.bin" | cut -c1-64)" ||
    fail "the index was not made again"
me get delta --from "$url" >/dev/null 2>"$work/err" || fail "get of the changed map: $(cat "$work/err")"
cmp -s "$work/maps/delta.bin" "$work/friend/delta.bin" || fail "the changed .bin got differs"

# What serve refuses to start with: each exit code and message.
for case in "3:no map folder is set:--profile NOBODY serve" "2:is not an IP address:--profile FRIEND serve --bind nowhere" \
    "1:cannot listen on 127.0.0.1 port $port:--profile FRIEND serve --port $port"; do
    code=${case%%:*} rest=${case#*:} said=${rest%%:*} arguments=${rest#*:}
    status=0
    # shellcheck disable=SC2086 # the arguments are words
    "$cli" $arguments >/dev/null 2>"$work/err" || status=$?
    [ "$status" -eq "$code" ] || fail "$arguments: exit code $status, not $code"
    grep -q "$said" "$work/err" || fail "$arguments said: $(cat "$work/err")"
done

check_refusals "$work/friend/canyon.bin"
stop_serve
echo "serve natively: passed"
