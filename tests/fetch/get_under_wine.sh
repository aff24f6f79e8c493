#!/bin/sh
# The Windows build's get, sources and search under Wine against nginx on a free loopback port,
# over WinHTTP: a published folder, a copy of its index whose files are missing but whose mirror
# has them, an unchanged index refreshed with one conditional request, and --install.
# With the native build's fault server, each way a place can fail, over WinHTTP: the next place
# (the mirror) gives the file.
# Usage: get_under_wine.sh path/to/pellorin-cli.exe [path/to/native/fault_server]
set -eu
cli=$1
faults=${2:-}
. "$(dirname "$0")/wine_get_frame.sh"
fault_pid=
stop_more() { [ -z "$fault_pid" ] || { exec 3>&-; wait "$fault_pid" || true; }; }
mkdir -p "$work/broken"
printf 'Name=Caf\303\251\r\n' >"$work/friend/café.ini"  # a name of the code page, UTF-8 in the index
printf 'bin of the cafe' >"$work/friend/café.bin"

port=$(free_port)
base=http://127.0.0.1:$port
run publish "$(winepath -w "$work/friend")" "$(winepath -w "$work/site")" --mirror "$base/mirror/" >/dev/null
cp -r "$work/site" "$work/mirror"
cp "$work/site/index.json" "$work/broken/index.json"  # no files/ beside it: the mirror has them
start_nginx "$work/nginx" "$port" "    listen 127.0.0.1:$port;
    location /site/ { alias $work/site/; }
    location /mirror/ { alias $work/mirror/; }
    location /broken/ { alias $work/broken/; }" || fail "nginx did not start"
run config --maps "$(winepath -w "$work/maps")" --game "$(winepath -w "$work/game")" >/dev/null

# By name from the folder.
out=$(run get canyon --from "$base/site/" 2>"$work/err") || fail "get: $(cat "$work/err")"
case $out in "Got canyon ("*") from $base/site/index.json"*) ;; *) fail "get said: $out" ;; esac
cmp -s "$work/maps/canyon.bin" "$work/friend/canyon.bin" || fail "the .bin got differs"
cmp -s "$work/maps/canyon.ini" "$work/friend/canyon.ini" || fail "the .ini got differs"
[ ! -e "$work/maps/.pellorin-get" ] || fail "the staging folder was left"
grep -q '"name":"caf\\u00e9"\|"name":"café"' "$work/site/index.json" || fail "the index does not name café in UTF-8"
run get Café --from "$base/site/" >/dev/null 2>"$work/err" || fail "get café: $(cat "$work/err")"
cmp -s "$work/maps/café.bin" "$work/friend/café.bin" || fail "café.bin got differs"

# From an index whose own folder lacks the files: each comes from the mirror, the 404s are said.
rm "$work/maps/canyon.ini" "$work/maps/canyon.bin"
run get canyon --from "$base/broken/index.json" --install >"$work/out" 2>"$work/err" || fail "get from the mirror: $(cat "$work/err")"
grep -q "broken/files/.*: the server answered 404" "$work/err" || fail "no 404 said: $(cat "$work/err")"
cmp -s "$work/maps/canyon.bin" "$work/friend/canyon.bin" || fail "the .bin from the mirror differs"
cmp -s "$work/game/SCM01EA.bin" "$work/friend/canyon.bin" || fail "--install did not fill the slot"

# Each fault of the first place: the mirror gives the file, the fault is said. (A reset after a
# part of the body shows to WinHTTP now as a reset, now as a close.)
if [ -x "$faults" ]; then
    mkfifo "$work/fault-input"
    "$faults" "$work/site/index.json" "$work/friend/canyon.bin" <"$work/fault-input" >"$work/fault-port" &
    fault_pid=$!
    exec 3>"$work/fault-input"
    tries=0
    until [ -s "$work/fault-port" ]; do
        tries=$((tries + 1)); [ $tries -lt 200 ] || fail "the fault server did not start"; sleep 0.1
    done
    fault_base=http://127.0.0.1:$(cat "$work/fault-port")
    bin_sha=$(sha256sum "$work/friend/canyon.bin" | cut -c1-64)
    for case in "html:an HTML page instead of the file" "wrong:other bytes than the index's SHA-256" \
        "missing:the server answered 404" "longer:the body is longer than 300000 bytes" \
        "short:the connection closed before the whole body came" "reset:the connection (was reset|closed before the whole body came)" \
        "loop:more than 3 redirects" "file:more than 3 redirects, or one to a scheme other than http" \
        "stall:no data came for 30 seconds"; do
        name=${case%%:*} said=${case#*:}
        rm -f "$work/maps/canyon.ini" "$work/maps/canyon.bin"
        run get canyon --from "$fault_base/$name/" --keep >"$work/out" 2>"$work/err" || fail "$name: $(cat "$work/err")"
        cmp -s "$work/maps/canyon.bin" "$work/friend/canyon.bin" || fail "$name: the .bin got differs"
        grep -qE "$fault_base/$name/files/$bin_sha: $said" "$work/err" || fail "$name: not said: $(cat "$work/err")"
        echo "$name: $(grep "/$name/files/$bin_sha" "$work/err" | sed 's/.*files\/[0-9a-f]*: //')"
    done
else
    echo "the faults are skipped: the native build's fault server is not built ($faults)"
fi

# Sources: searched twice; the second refresh is one request answered 304, without a body.
run sources add "$base/site/" >/dev/null
out=$(run search "canyon RUN" 2>"$work/err") || fail "search: $(cat "$work/err")"
case $out in *"  canyon  Canyon Run"*) ;; *) fail "search said: $out" ;; esac
before=$(grep -c 'GET /site/index.json' "$work/nginx/access.log")
run search canyon >/dev/null 2>"$work/err" || fail "second search: $(cat "$work/err")"
[ "$(grep -c 'GET /site/index.json' "$work/nginx/access.log")" -eq $((before + 1)) ] || fail "not one request"
tail -n 1 "$work/nginx/access.log" | grep -q '" 304 0 ' || fail "not answered 304 without a body: $(tail -n 1 "$work/nginx/access.log")"

# Refusals.
if run get nothing --from "$base/site/" 2>"$work/err"; then fail "an unknown map was got"; fi
grep -q 'no map in .* is named "nothing"' "$work/err" || fail "unknown said: $(cat "$work/err")"
echo "get, sources and search under Wine: passed"
