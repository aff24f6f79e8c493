# nginx from Debian on a free loopback port, for the shell tests and benchmarks (sourced).
# free_port: a TCP port of 127.0.0.1 that nothing listens on now.
# start_nginx DIR PORT SERVER: nginx in the background (its pid in nginx_pid) with its config, logs
# (access.log among them) and temporary files in DIR, the server block holding the lines SERVER;
# returns once PORT takes connections.
free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_nginx() {
    mkdir -p "$1"
    cat >"$1/nginx.conf" <<CONF
daemon off; master_process off; worker_processes 1;
pid $1/nginx.pid; error_log $1/error.log;
events { worker_connections 64; }
http {
  access_log $1/access.log; sendfile on;
  client_body_temp_path $1/cb; proxy_temp_path $1/p; fastcgi_temp_path $1/f;
  uwsgi_temp_path $1/u; scgi_temp_path $1/s;
  server {
$3
  }
}
CONF
    /usr/sbin/nginx -p "$1/" -e "$1/error.log" -c "$1/nginx.conf" &
    nginx_pid=$!
    python3 - "$2" <<'PY'
import socket, sys, time
deadline = time.monotonic() + 20
while True:
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1).close()
        break
    except OSError:
        if time.monotonic() > deadline:
            sys.exit("nginx did not start on port " + sys.argv[1])
        time.sleep(0.1)
PY
}
