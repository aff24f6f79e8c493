#!/bin/sh
# The manual page's include file for help2man: the sections written by hand (ENVIRONMENT, FILES,
# EXAMPLES) and one section per command, made from that command's own --help, so that the page
# lists every command and option the program has.
# Usage: manpage_commands.sh PROGRAM SECTIONS_BY_HAND OUTPUT
set -eu
program=$1 by_hand=$2 output=$3

# The command names, from the "Subcommands:" block of the program's --help.
commands=$("$program" --help | awk '
    /^Subcommands:/ { inside = 1; next }
    inside && /^[^ ]/ { inside = 0 }
    inside && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || { echo "manpage_commands.sh: $program --help names no command" >&2; exit 1; }

# One command's --help as roff: its description, its usage line, and each argument and option
# (but --help) as a tagged paragraph; the exit codes shared by all stop it.
as_roff() {
    awk '
        function roff(text) {
            gsub(/\\/, "\\e", text)
            gsub(/-/, "\\-", text)
            if (text ~ /^[.'"'"']/) text = "\\&" text
            return text
        }
        function tagged(line,    at) {
            sub(/^ +/, "", line)
            at = match(line, /  +/)
            if (at == 0) return
            tag = substr(line, 1, at - 1)
            if (tag == "\\-h,\\-\\-help" || tag == "-h,--help") { skip = 1; return }
            skip = 0
            print ".TP"
            print "\\fB" roff(tag) "\\fR"
            print roff(substr(line, at + RLENGTH))
        }
        /^Exit codes:/ { exit }
        NR == 1 { print roff($0); next }
        /^Usage: / { sub(/^Usage: /, ""); print ".PP"; print "\\fB" roff($0) "\\fR"; next }
        /^(Positionals|Options):$/ { next }
        /^  [^ ]/ { tagged($0); next }
        /^   +[^ ]/ { if (!skip) { sub(/^ +/, ""); print roff($0) }; next }
        /^$/ { next }
        { print ".PP"; print roff($0) }'
}

{
    cat "$by_hand"
    for command in $commands; do
        printf '[COMMAND %s]\n' "$command"
        "$program" "$command" --help | as_roff
    done
} >"$output"
