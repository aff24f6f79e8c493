#!/bin/sh
# The portable zip as a player meets it: exactly its four files in one folder pellorin-VERSION,
# text with Windows line ends, both programs' version blocks. Unpacked, its PELLORIN.EXE is started from
# there, in a prefix and a home of their own with nothing stored, by the end-to-end scenarios of
# the first start and of choosing a map folder; its pellorin-cli.exe says its version. Before and
# after, the registry (HKEY_CURRENT_USER without Wine's own keys), the prefix's drive_c and $HOME
# must be the same but for the program's own key.
# Usage: portable_zip_test.sh ZIP VERSION E2E_DRIVER RUN_IN_DESKTOP
set -eu
zip=$1 version=$2 driver=$3 run_in_desktop=$4

work=$(mktemp -d /tmp/pellorin-portable.XXXXXX)
export WINEPREFIX="$work/prefix" HOME="$work/home" WINEARCH=win32 WINEDEBUG=-all
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

expected="pellorin-$version/LICENSE.txt
pellorin-$version/PELLORIN.EXE
pellorin-$version/README.txt
pellorin-$version/pellorin-cli.exe"
names=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
[ "$names" = "$expected" ] || fail "the zip holds
$names
instead of
$expected"

folders=$(unzip -Z1 "$zip" | grep '/$' || true)
[ -z "$folders" ] || [ "$folders" = "pellorin-$version/" ] || fail "the zip holds other folders: $folders"
downloads="$work/My Downloads"
mkdir -p "$downloads" "$HOME"
unzip -q "$zip" -d "$downloads"
[ "$(ls -A "$downloads")" = "pellorin-$version" ] || fail "the zip unpacked $(ls -A "$downloads") beside its folder"
folder="$downloads/pellorin-$version"
cr=$(printf '\r')
for text in README.txt LICENSE.txt; do
    lines=$(wc -l <"$folder/$text")
    crlf=$(grep -c "$cr\$" "$folder/$text" || true)
    [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
strings -e l "$folder/pellorin-cli.exe" | grep -qx "$version" ||
    fail "pellorin-cli.exe has no version block saying $version"
strings -e l "$folder/PELLORIN.EXE" | grep -qx "1, 0, 0, 1" || fail "PELLORIN.EXE lost its own version block"

# A new prefix, as on a player's machine; only the caption-glyph font added, as everywhere.
wineboot -i >/dev/null 2>&1 </dev/null
wineserver -w
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit >/dev/null 2>&1 </dev/null

# What the user's registry, drive_c and $HOME hold: keys and values, files with size and time,
# folders by name (their times change whenever something is made and removed inside).
snapshot() {
    wine reg export HKEY_CURRENT_USER "$work/hkcu.reg" /y >/dev/null 2>&1 </dev/null || fail "reg export"
    iconv -f UTF-16LE -t UTF-8 "$work/hkcu.reg" | tr -d '\r' | awk '
        /^\[/ { skip = $0 ~ /^\[HKEY_CURRENT_USER\\Software\\Wine[]\\]/ ||
                       $0 == "[HKEY_CURRENT_USER\\Software\\Taldrin]" ||
                       $0 ~ /^\[HKEY_CURRENT_USER\\Software\\Taldrin\\PELLORIN[]\\]/ }
        !skip' >"$1.reg"
    for tree in "$WINEPREFIX/drive_c" "$HOME"; do
        find "$tree" -type d -printf 'd %p\n' -o -printf '%y %p %s %T@\n'
    done | LC_ALL=C sort >"$1.files"
}

snapshot "$work/before"
cd "$folder"
status=0
PELLORIN_E2E_EXE="$(winepath -w "$folder/PELLORIN.EXE")" sh "$run_in_desktop" "$driver" \
    '--gtest_filter=Start.WithNothingStoredAsksForSettings:Options.BrowseAndOkStoresFolderAndRebuildsList' \
    >"$work/scenarios.log" 2>&1 || status=$?
cat "$work/scenarios.log"
grep -q '^\[  PASSED  \] 2 tests\.' "$work/scenarios.log" || status=1
said=$(wine "$folder/pellorin-cli.exe" --version 2>&1 </dev/null | tr -d '\r') || status=$?
cd "$work"
snapshot "$work/after"
[ "$status" = 0 ] || fail "the scenarios or the console program failed in the unpacked folder"
[ "$said" = "pellorin-cli $version" ] || fail "the unpacked pellorin-cli.exe --version said: $said"
diff -u "$work/before.reg" "$work/after.reg" || fail "the registry changed outside the program's key"
diff -u "$work/before.files" "$work/after.files" || fail "files changed in drive_c or \$HOME"
echo "unpacked, the programs ran and changed nothing but the program's registry key"
