#!/bin/sh
# Serves a folder of map indexes with nginx on a free loopback port while a command runs (the
# end-to-end driver, through run_in_desktop.sh), then stops it. The driver publishes into the
# folder (PELLORIN_E2E_SITE_DIR) and reads it at PELLORIN_E2E_SITE_URL; under slow/ the same
# folder is served at 64 KB a second, for a download that is still running when it is cancelled.
# Usage: with_map_site.sh command [args...]
set -eu
work=$(mktemp -d /tmp/pellorin-e2e-site.XXXXXX)
nginx_pid=
cleanup() {
    [ -z "$nginx_pid" ] || { kill "$nginx_pid" 2>/dev/null; wait "$nginx_pid" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/site" "$work/nginx"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/nginx/nginx.conf" <<CONF
daemon off; master_process off; worker_processes 1;
pid $work/nginx/nginx.pid; error_log $work/nginx/error.log;
events { worker_connections 16; }
http {
  access_log $work/nginx/access.log;
  client_body_temp_path $work/nginx/cb; proxy_temp_path $work/nginx/p; fastcgi_temp_path $work/nginx/f;
  uwsgi_temp_path $work/nginx/u; scgi_temp_path $work/nginx/s;
  server {
    listen 127.0.0.1:$port;
    location /slow/ { alias $work/site/; limit_rate 64k; }
    location / { root $work/site; }
  }
}
CONF
/usr/sbin/nginx -p "$work/nginx/" -e "$work/nginx/error.log" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
tries=0
until curl -s -o /dev/null "http://127.0.0.1:$port/"; do
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "nginx did not start: $(cat "$work/nginx/error.log")" >&2; exit 1; }
    sleep 0.1
done
PELLORIN_E2E_SITE_DIR="$work/site" PELLORIN_E2E_SITE_URL="http://127.0.0.1:$port/" "$@"
