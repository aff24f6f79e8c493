# What the serve tests share: a work folder, a friend's map folder, serve started and ended, the
# URL it prints, a map's code, and a map got and searched from it. The including script sets
# $work and may define forget_settings.
serve_pid=
cleanup() {
    [ -z "$serve_pid" ] || { kill "$serve_pid" 2>/dev/null; wait "$serve_pid" 2>/dev/null || true; }
    forget_settings
    rm -rf "$work"
}
forget_settings() { :; }
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    [ ! -f "$work/serve.err" ] || tail -n 20 "$work/serve.err"
    exit 1
}
export XDG_CONFIG_HOME="$work/config"

# Two maps in the folder: canyon (a .bin of 3 MB) and delta.
make_friend_maps() {
    mkdir -p "$1"
    printf '[Basic]\r\nName=Canyon Run\r\n' >"$1/canyon.ini"
    head -c 3000000 /dev/urandom >"$1/canyon.bin"
    printf 'Name=Delta\r\n' >"$1/delta.ini"
    printf 'delta bin' >"$1/delta.bin"
}

# Runs the command (a serve) in the background, and sets $url to the URL it prints first and
# $port to its port.
start_serve() {
    rm -f "$work/serve.out"
    "$@" >"$work/serve.out" 2>"$work/serve.err" &
    serve_pid=$!
    tries=0
    until [ -s "$work/serve.out" ]; do
        tries=$((tries + 1))
        [ $tries -lt 300 ] || fail "serve printed no URL"
        sleep 0.1
    done
    url=$(head -n 1 "$work/serve.out" | tr -d '\r')
    case $url in http://127.0.0.1:*/) ;; *) fail "serve printed $url" ;; esac
    port=${url#http://127.0.0.1:}
    port=${port%/}
}

# Ctrl+C: SIGINT ends serve with exit code 0.
stop_serve() {
    kill -INT "$serve_pid"
    status=0
    wait "$serve_pid" || status=$?
    serve_pid=
    [ "$status" -eq 0 ] || fail "serve ended with $status after SIGINT"
}

# The code of the map with this file base name, as list --codes --files gives it to the player
# (the command that runs pellorin-cli as that player).
code_of() {
    "$2" list --codes --files | tr -d '\r' | awk -v name="$1" '$2 == name { print $1 }'
}

# The player (a command) gets canyon by its code from $url into got, as in from, byte for byte;
# then adds $url to the sources and searches twice: the second refresh is answered 304.
get_and_search() {
    player=$1 got=$2 from=$3
    "$player" get "$(code_of canyon "$4")" --from "$url" >/dev/null 2>"$work/err" || fail "get: $(cat "$work/err")"
    cmp -s "$got/canyon.bin" "$from/canyon.bin" || fail "the .bin got differs"
    cmp -s "$got/canyon.ini" "$from/canyon.ini" || fail "the .ini got differs"
    "$player" sources add "$url" >/dev/null
    "$player" search delta >"$work/out" 2>"$work/err" || fail "search: $(cat "$work/err")"
    grep -q "  delta  Delta" "$work/out" || fail "search said: $(cat "$work/out")"
    before=$(grep -c "GET /index.json 304" "$work/serve.err" || true)
    "$player" search delta >/dev/null 2>"$work/err" || fail "second search: $(cat "$work/err")"
    [ "$(grep -c "GET /index.json 304" "$work/serve.err")" -eq $((before + 1)) ] ||
        fail "the second refresh was not answered 304"
}

# The table of refused requests and limits, against the serve running now.
check_refusals() {
    python3 "$here/refusals.py" "$port" "$(sha256sum "$1" | cut -c1-64)" "$1" >"$work/refusals" ||
        { cat "$work/refusals"; fail "refusals"; }
    tail -n 1 "$work/refusals"
}
