#!/bin/sh
# The Debian package as a system gets it: its files, its computed dependencies, the program
# unpacked with dpkg-deb -x and run with --version and --help, its manual page rendered by man
# with a section per command, FILES and EXAMPLES, its bash completion sourced and registered, and
# lintian without errors.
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
./usr/share/bash-completion/completions/pellorin-cli
./usr/share/doc/pellorin/README.gz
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
case "$depends" in *libcurl4*) ;; *) fail "the package does not depend on libcurl4, which get loads" ;; esac

dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/bin/pellorin-cli"
file "$program" | grep -q ', stripped' || fail "pellorin-cli is not stripped: $(file "$program")"
said=$("$program" --version) || fail "--version failed"
echo "--version: $said"
echo "$said" | grep -qw "$version" || fail "--version does not say $version"
help=$("$program" --help) || fail "--help failed"
for command in list install show duplicates kill status import config; do
    echo "$help" | grep -qw "$command" || fail "--help does not name the command $command"
done
manpage="$work/root/usr/share/man/man1/pellorin-cli.1.gz"
zcat "$manpage" | grep -q '^\.TH PELLORIN-CLI "1"' || fail "the manual page is not a section 1 page"
# The page as man shows it: its section headings are the lines that begin in the first column.
sections=$(MANWIDTH=100 man -l "$manpage" 2>/dev/null | col -b | grep -E '^[A-Z]' | sed 1d)
echo "manual page sections:" $sections
commands=$(echo "$help" | awk '/^Subcommands:/ { s = 1; next } s && /^[^ ]/ { s = 0 } s && /^  [a-z]/ { print $1 }')
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES EXAMPLES; do
    echo "$sections" | grep -qx "$section" || fail "the manual page has no section $section"
done
for command in $commands; do
    section="COMMAND $(echo "$command" | tr a-z A-Z)"
    echo "$sections" | grep -qx "$section" || fail "the manual page has no section $section"
    page=$(MANWIDTH=100 man -l "$manpage" 2>/dev/null | col -b |
        awk -v s="$section" '$0 == s { p = 1; next } p && /^[A-Z]/ { p = 0 } p')
    for option in $("$program" "$command" --help | awk '/^Options:/ { s = 1; next } s && /^[^ ]/ { s = 0 }
                                                         s && /^  --/ { print $1 }'); do
        [ "$option" = "--help" ] && continue
        echo "$page" | grep -q -- "$option" || fail "the section $section does not name $option"
    done
done
for file in PELLORIN.ini .pellorin.lock SCM01EA.ini .pellorin-codes-posix; do
    MANWIDTH=100 man -l "$manpage" 2>/dev/null | col -b | awk '/^FILES/ { p = 1; next } p && /^[A-Z]/ { p = 0 } p' |
        grep -q -- "$file" || fail "FILES does not name $file"
done
zcat "$work/root/usr/share/doc/pellorin/README.gz" | grep -q "pellorin-cli install" ||
    fail "the players' README is not in the package's documentation"
registered=$(bash -c 'source "$1" && complete -p pellorin-cli' sh \
    "$work/root/usr/share/bash-completion/completions/pellorin-cli") ||
    fail "the bash completion cannot be sourced"
[ "$registered" = "complete -F _pellorin_cli pellorin-cli" ] || fail "the completion registers: $registered"

report=$(lintian --fail-on error "$deb" 2>&1) && lint=0 || lint=$?
printf '%s\n' "$report" | grep -v '^running with root privileges' || true
[ "$lint" = 0 ] || fail "lintian reports errors"
echo "the package holds the program, its manual page, completion and documents; lintian reports no error"
