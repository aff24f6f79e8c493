# The frame of the benchmarks against nginx (sourced once root and build are set): nginx's
# helper, the native pellorin-cli in $cli, a work folder with settings of its own, nginx stopped
# and the folder removed at the end, the time now and the median of a list of figures.
. "$root/tests/fetch/nginx_loopback.sh"
cli=$build/cli/pellorin-cli
work=$(mktemp -d)
nginx_pid=
cleanup() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
export no_proxy=127.0.0.1 NO_PROXY=127.0.0.1 XDG_CONFIG_HOME="$work/config"
now() { date +%s.%N; }
median() { printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
