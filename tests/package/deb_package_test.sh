#!/bin/sh
# The Debian package as a system gets it: its files, its computed dependencies, the program
# unpacked with dpkg-deb -x and run with --version and --help, and lintian without errors.
# Usage: deb_package_test.sh PACKAGE_FOLDER VERSION
set -eu
packages=$1 version=$2
deb="$packages/pellorin_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAILED: no $deb" >&2; exit 1; }

work=$(mktemp -d /tmp/pellorin-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

expected="./usr/bin/pellorin-cli
./usr/share/doc/pellorin/changelog.gz
./usr/share/doc/pellorin/copyright
./usr/share/man/man1/pellorin-cli.1.gz"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the package holds
$files
instead of
$expected"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in *libc6*) ;; *) fail "the dependencies were not computed" ;; esac

dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/bin/pellorin-cli"
file "$program" | grep -q ', stripped' || fail "pellorin-cli is not stripped: $(file "$program")"
said=$("$program" --version) || fail "--version failed"
echo "--version: $said"
echo "$said" | grep -qw "$version" || fail "--version does not say $version"
help=$("$program" --help) || fail "--help failed"
for command in list install kill status import config; do
    echo "$help" | grep -qw "$command" || fail "--help does not name the command $command"
done
zcat "$work/root/usr/share/man/man1/pellorin-cli.1.gz" | grep -q '^\.TH PELLORIN-CLI "1"' ||
    fail "the manual page is not a section 1 page"

report=$(lintian --fail-on error "$deb" 2>&1) && lint=0 || lint=$?
printf '%s\n' "$report" | grep -v '^running with root privileges' || true
[ "$lint" = 0 ] || fail "lintian reports errors"
echo "the package holds the program, its manual page and documents; lintian reports no error"
