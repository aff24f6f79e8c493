#!/bin/sh
# Refresh benchmark: an index of 100,000 maps served by nginx on a free loopback port, made a
# source of the native pellorin-cli. The first search reads the whole index into the copy; each
# later search finds it unchanged: its time, and its requests and body bytes as nginx's access log
# has them, beside `curl` asking for the same URL with If-None-Match and the index's ETag, and
# beside the same search with the source offline (nginx stopped: the copy answers), which is the
# search without the refresh, in the same run. Prints each run and the medians.
# Usage: bench/search/refresh_bench.sh [build folder, default build/native] [runs, default 11] [maps, default 100000]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/native}
runs=${2:-11}
maps=${3:-100000}
. "$root/bench/nginx_bench_frame.sh"

mkdir -p "$work/site" "$work/maps"
"$build/bench/search/bench_search" --write-index "$work/site/index.json" "$maps"
port=$(free_port)
serve() { start_nginx "$work/nginx" "$port" "    listen 127.0.0.1:$port; location /site/ { alias $work/site/; }"; }
serve
log=$work/nginx/access.log
url=http://127.0.0.1:$port/site/index.json
"$cli" config --maps "$work/maps" >/dev/null
"$cli" sources add "$url" >/dev/null
text="number $((maps - 1)),"  # one map's title holds it

lines() { wc -l <"$log"; }
# The requests logged after line $1 and the body bytes of their answers (the combined format:
# the request in quotes, then the status and the body's size).
traffic() { tail -n +$(($1 + 1)) "$log" | awk -F'"' '{ split($3, f, " "); n++; b += f[2] } END { printf "%d %d", n, b }'; }
search() {
  found=$("$cli" search "$text" 2>"$work/err") || { echo "refresh_bench: search failed: $(cat "$work/err")" >&2; exit 1; }
  [ "$(printf '%s\n' "$found" | wc -l)" -eq 1 ] || { echo "refresh_bench: search found: $found" >&2; exit 1; }
}

before=$(lines)
start=$(now)
search
first=$(awk "BEGIN { print $(now) - $start }")
set -- $(traffic "$before")
printf 'index of %d maps (%.1f MiB): the first search, which reads it whole, %.3f s: %s request(s), %s bytes of body\n' \
  "$maps" "$(awk "BEGIN { print $(stat -c %s "$work/site/index.json") / 1048576 }")" "$first" "$1" "$2"
etag=$(curl -s -D - -o /dev/null "$url" | tr -d '\r' | awk -F': ' 'tolower($1) == "etag" { print $2 }')
[ -n "$etag" ] || { echo "refresh_bench: nginx gave no ETag" >&2; exit 1; }

# Each run: nginx up, the search and curl; then nginx stopped, the search offline (the copy answers).
stop() { kill "$nginx_pid" && wait "$nginx_pid" 2>/dev/null || true; nginx_pid=; }
refresh_times= curl_times= offline_times=
for run in $(seq "$runs"); do
  [ -n "$nginx_pid" ] || serve
  before=$(lines)
  start=$(now)
  search
  refreshed=$(awk "BEGIN { print ($(now) - $start) * 1000 }")
  set -- $(traffic "$before")
  refresh_traffic="$1 request(s), $2 bytes of body"
  [ "$1" -eq 1 ] && [ "$2" -eq 0 ] || echo "refresh_bench: not one request without a body: $refresh_traffic" >&2

  before=$(lines)
  start=$(now)
  status=$(curl -s -o /dev/null -w '%{http_code}' -H "If-None-Match: $etag" "$url")
  curled=$(awk "BEGIN { print ($(now) - $start) * 1000 }")
  set -- $(traffic "$before")
  [ "$status" = 304 ] || { echo "refresh_bench: curl got $status" >&2; exit 1; }
  curl_traffic="$1 request(s), $2 bytes of body"

  stop
  start=$(now)
  search
  offline=$(awk "BEGIN { print ($(now) - $start) * 1000 }")
  printf 'run %s: search %.1f ms (%s); curl with If-None-Match %.1f ms (%s); the search offline %.1f ms\n' \
    "$run" "$refreshed" "$refresh_traffic" "$curled" "$curl_traffic" "$offline"
  refresh_times="$refresh_times $refreshed" curl_times="$curl_times $curled" offline_times="$offline_times $offline"
done

r=$(median "$refresh_times") c=$(median "$curl_times") o=$(median "$offline_times")
printf 'median: search with the unchanged refresh %.1f ms, the same search offline %.1f ms (difference %.1f ms); curl with If-None-Match %.1f ms\n' \
  "$r" "$o" "$(awk "BEGIN { print $r - $o }")" "$c"
