#!/bin/sh
# The Windows build's get over HTTPS under Wine, through WinHTTP and the system's certificate
# store: nginx on loopback serves a published folder with a certificate signed by an authority made
# here by openssl. Until that authority is in the prefix's Root store (the current user's, as a
# user who trusts it puts it there) get fails on the certificate and writes nothing; with it the
# map arrives; taken out again, get fails again.
# The server is named localhost: Wine 8's crypt32 matches the server's name only against the DNS
# names of a certificate, never against an IP address entry, so https://127.0.0.1 fails there even
# with the authority trusted (Windows matches both).
# Usage: https_under_wine.sh path/to/pellorin-cli.exe path/to/root_store.exe
set -eu
cli=$1
root_store=$2
. "$(dirname "$0")/wine_get_frame.sh"
stop_more() { wine "$root_store" remove "$work/ca.pem" >/dev/null 2>&1 || true; }
ssl() { openssl "$@" >/dev/null 2>&1 || fail "openssl $1"; }

printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$work/san.cnf"
ssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=Pellorin-Test-CA -keyout "$work/ca.key" -out "$work/ca.pem"
ssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout "$work/server.key" -out "$work/server.csr"
ssl x509 -req -days 1 -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
    -extfile "$work/san.cnf" -out "$work/server.pem"

port=$(free_port)
site=https://localhost:$port/site/
run publish "$(winepath -w "$work/friend")" "$(winepath -w "$work/site")" >/dev/null
start_nginx "$work/nginx" "$port" "    listen 127.0.0.1:$port ssl;
    ssl_certificate $work/server.pem; ssl_certificate_key $work/server.key;
    location /site/ { alias $work/site/; }" || fail "nginx did not start"
run config --maps "$(winepath -w "$work/maps")" --game "$(winepath -w "$work/game")" >/dev/null

# Not trusted: refused on the certificate, nothing of the map written.
refused() {
    if run get canyon --from "$site" >"$work/out" 2>"$work/err"; then fail "$1: got over HTTPS"; fi
    grep -q "certificate" "$work/err" || fail "$1: no certificate said: $(cat "$work/err")"
    [ ! -e "$work/maps/canyon.ini" ] && [ ! -e "$work/maps/canyon.bin" ] && [ ! -e "$work/maps/.pellorin-get" ] ||
        fail "$1: something was written: $(ls -A "$work/maps")"
    echo "$1: $(cat "$work/err")"
}
if wine "$root_store" has "$work/ca.pem"; then fail "the authority is trusted before it was added"; fi
refused "before the authority is in the Root store"

wine "$root_store" add "$work/ca.pem" || fail "the authority could not be added"
out=$(run get canyon --from "$site" --install 2>"$work/err") || fail "get over HTTPS: $(cat "$work/err")"
case $out in "Got canyon ("*") from ${site}index.json"*) ;; *) fail "get said: $out" ;; esac
cmp -s "$work/maps/canyon.bin" "$work/friend/canyon.bin" || fail "the .bin got differs"
cmp -s "$work/game/SCM01EA.bin" "$work/friend/canyon.bin" || fail "--install did not fill the slot"
grep -q "GET /site/files/.* 200 300000 " "$work/nginx/access.log" || fail "the .bin did not come over HTTPS"
echo "with the authority in the Root store: $out"

wine "$root_store" remove "$work/ca.pem" || fail "the authority could not be removed"
rm "$work/maps/canyon.ini" "$work/maps/canyon.bin"
refused "after the authority left the Root store"
echo "get over HTTPS under Wine: passed"
