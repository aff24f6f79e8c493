#!/bin/sh
# serve between the two builds, on free loopback ports: the Windows build's serve under Wine and
# the native get and search (the refusal table run against it too), then the native serve and the
# Windows build's get and search under Wine (WinHTTP), each map checked byte for byte and the
# second refresh answered 304; SIGINT to the Windows serve (Wine hands it to the program as
# Ctrl+C) and to the native one ends each with exit code 0.
# Usage: serve_under_wine.sh path/to/pellorin-cli.exe path/to/native/pellorin-cli
set -eu
wincli=$1
cli=$2
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$cli" ] || { echo "FAILED: the native build's pellorin-cli is not built ($cli)"; exit 1; }
work=$(mktemp -d /tmp/pellorin-serve-wine.XXXXXX)
profile=SERVETEST$$
. "$here/serve_support.sh"
forget_settings() { wine reg delete "HKCU\\Software\\Taldrin\\$profile" /f >/dev/null 2>&1 || true; }
win() { wine "$wincli" --profile "$profile" "$@"; }
native() { "$cli" --profile NATIVE "$@"; }

make_friend_maps "$work/windows-maps"
make_friend_maps "$work/native-maps"
mkdir -p "$work/got-native" "$work/got-windows" "$work/game"
win config --maps "$(winepath -w "$work/windows-maps")" --game "$(winepath -w "$work/game")" >/dev/null
native config --maps "$work/got-native" --game "$work/game" >/dev/null

start_serve wine "$wincli" --profile "$profile" serve --port 0
get_and_search native "$work/got-native" "$work/windows-maps" win
check_refusals "$work/windows-maps/canyon.bin"
stop_serve

win config --maps "$(winepath -w "$work/got-windows")" >/dev/null
native config --maps "$work/native-maps" >/dev/null
start_serve "$cli" --profile NATIVE serve --port 0
get_and_search win "$work/got-windows" "$work/native-maps" native
stop_serve
echo "serve between the builds: passed"
