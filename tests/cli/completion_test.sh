#!/bin/bash
# The bash completion as a shell runs it: sourced, registered for pellorin-cli (complete -p), and
# asked for the words of a table of command lines, against the real program's commands, options
# and map files, with settings and folders of its own.
# Usage: completion_test.sh PROGRAM COMPLETION_SCRIPT
set -euo pipefail
program=$(realpath "$1") script=$(realpath "$2")

work=$(mktemp -d /tmp/pellorin-completion.XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$work/maps" "$work/game" "$work/downloads/pack folder"
for base in RIVERS1 "desert v1.0" Dunes02; do
    printf '[Basic]\r\nName=%s\r\n' "$base" >"$work/maps/$base.ini"
    printf 'bin' >"$work/maps/$base.bin"
done
touch "$work/downloads/canyon.zip" "$work/downloads/CANYON2.ZIP" "$work/downloads/readme.txt"
"$program" config --maps "$work/maps" --game "$work/game" >/dev/null

failed=0
source "$script"
registered=$(complete -p pellorin-cli)
[ "$registered" = "complete -F _pellorin_cli pellorin-cli" ] || {
    echo "FAILED: complete -p says: $registered"
    failed=1
}

# The sorted words offered for a command line whose last word is being completed.
offered() {
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _pellorin_cli
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' '
}

check() {
    local expected=$1
    shift
    local got
    got=$(offered "$@")
    if [ "$got" != "$expected" ]; then
        echo "FAILED: pellorin-cli $* <TAB> offers '$got', not '$expected'"
        failed=1
    else
        echo "ok: pellorin-cli $* <TAB> offers '$got'"
    fi
}

# The commands the program itself has, so that a command it gains shows up here too.
commands=$("$program" --help | awk '/^Subcommands:/ { s = 1; next } s && /^[^ ]/ { s = 0 } s && /^  [a-z]/ { print $1 }' |
    LC_ALL=C sort | tr '\n' ' ')
[ -n "$commands" ] || { echo "FAILED: the program's --help names no command"; exit 1; }

cd "$work/downloads"
check "$commands" ""
check "install " "ins"
check "status " --quiet "st"
check "--help --profile --quiet --version -h -q " "-"
check "--profile " "--pro"
check "Dunes02 RIVERS1 desert\\ v1.0 " install ""
check "RIVERS1 " install "RI"
check "Dunes02 " show "Du"
check "--code --help -h " show "-"
check "desert\\ v1.0 " -q install "de"
check "" --profile OTHER install ""
check "--codes --files --help --json -h " list "-"
check "--game --help --maps -h " config "-"
check "CANYON2.ZIP canyon.zip pack folder " import ""
check "pack folder " config --maps ""
check "" --profile ""

# compgen on the same words the completion offers for the command word.
words=$(compgen -W "$commands" -- i | LC_ALL=C sort | tr '\n' ' ')
[ "$words" = "$(offered i)" ] || { echo "FAILED: compgen gives '$words' for i"; failed=1; }

[ "$failed" = 0 ] && echo "the completion offers the program's commands, options, maps and files"
exit "$failed"
