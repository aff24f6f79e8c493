#!/bin/sh
# Get benchmark: a map of 400 MiB (its .bin) published into a folder that nginx serves on a free
# loopback port, got by the native pellorin-cli into an empty map folder (downloaded into the
# staging folder, hashed, fingerprinted, imported), beside `curl -o` of its two files followed by
# `sha256sum` of them. Prints each run and the medians.
# Usage: bench/get/get_bench.sh [build folder, default build/native] [runs, default 5]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/native}
runs=${2:-5}
. "$root/bench/nginx_bench_frame.sh"

mkdir -p "$work/friend" "$work/maps" "$work/curl"
printf '[Basic]\r\nName=Benchmark of 400 MiB\r\n' >"$work/friend/big.ini"
head -c $((400 * 1024 * 1024)) /dev/urandom >"$work/friend/big.bin"
"$cli" publish "$work/friend" "$work/site" >/dev/null

port=$(free_port)
start_nginx "$work/nginx" "$port" "    listen 127.0.0.1:$port; location /site/ { alias $work/site/; }"
"$cli" config --maps "$work/maps" >/dev/null
ini=$(sha256sum "$work/friend/big.ini" | cut -c1-64)
bin=$(sha256sum "$work/friend/big.bin" | cut -c1-64)

get_times= curl_times=
for run in $(seq "$runs"); do
  rm -f "$work/maps/big.ini" "$work/maps/big.bin"
  sync
  start=$(now)
  "$cli" get big --from "http://127.0.0.1:$port/site/" >/dev/null
  sync
  got=$(awk "BEGIN { print $(now) - $start }")
  cmp -s "$work/maps/big.bin" "$work/friend/big.bin" || { echo "get_bench: the map got differs" >&2; exit 1; }

  rm -f "$work/curl/"*
  sync
  start=$(now)
  curl -s -o "$work/curl/big.ini" "http://127.0.0.1:$port/site/files/$ini"
  curl -s -o "$work/curl/big.bin" "http://127.0.0.1:$port/site/files/$bin"
  sha256sum "$work/curl/big.ini" "$work/curl/big.bin" >/dev/null
  sync
  curled=$(awk "BEGIN { print $(now) - $start }")
  printf 'run %s: get %.3f s, curl -o and sha256sum %.3f s\n' "$run" "$got" "$curled"
  get_times="$get_times $got" curl_times="$curl_times $curled"
done
g=$(median "$get_times") c=$(median "$curl_times")
printf 'median: get %.3f s against %.3f s: %.2f (goal 1.3)\n' "$g" "$c" "$(awk "BEGIN { print $g / $c }")"
