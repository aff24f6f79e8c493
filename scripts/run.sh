#!/usr/bin/env bash
# Opens PELLORIN.EXE under Wine in a virtual desktop window. The first time, it builds the
# program, makes a Wine prefix of its own and, when nothing is stored yet, points the program at
# the bundled sample maps and at a writable copy of the sample game folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/setup.sh

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target pellorin
exe="$root/build/windows/ui/PELLORIN.EXE"

data="${XDG_DATA_HOME:-$HOME/.local/share}/pellorin"
game="$data/game"
export WINEPREFIX="$data/wineprefix" WINEARCH=win32 WINEDEBUG=-all
mkdir -p "$data"

xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    wineserver -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  n=60
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -ac >"$data/xvfb.log" 2>&1 &
  xvfb_pid=$!
  deadline=$((SECONDS + 20))
  until [ -e "/tmp/.X11-unix/X$n" ]; do
    [ $SECONDS -lt $deadline ] || { echo "run: Xvfb :$n did not start (see $data/xvfb.log)" >&2; exit 1; }
    sleep 0.1
  done
  export DISPLAY=":$n"
  echo "run: no DISPLAY set; started a virtual X display $DISPLAY (Xvfb) for this run"
fi

if [ ! -d "$WINEPREFIX" ]; then
  echo "run: making the Wine prefix $WINEPREFIX (once, a few seconds)"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# Debian's Wine leaves the caption-glyph font out of a new prefix: without it the caption
# buttons show the letters "0 1 r". Only that font, so dialogs keep their designed metrics.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
[ -e "$fonts/marlett.ttf" ] || cp /usr/share/wine/fonts/marlett.ttf "$fonts/"

if [ ! -d "$game" ]; then
  cp -r "$root/samples/game" "$game"
  echo "run: sample game folder copied to $game"
fi

key='HKCU\Software\Taldrin\PELLORIN\TaldrinMap'
if ! wine reg query "$key" >/dev/null 2>&1; then
  map_dir=$(winepath -w "$root/samples/maps")
  exe_dir=$(winepath -w "$game")
  wine reg add "$key" /v MapDir /t REG_SZ /d "$map_dir" /f >/dev/null
  wine reg add "$key" /v ExeDir /t REG_SZ /d "$exe_dir" /f >/dev/null
  echo "run: map folder $map_dir, game folder $exe_dir"
fi

exe_win=$(winepath -w "$exe")
if [ -z "$xvfb_pid" ]; then
  echo "run: opening $exe_win on $DISPLAY"
  wine explorer /desktop=Pellorin,800x600 "$exe_win"
  exit 0
fi

# Without a display of the user's, show what the program looks like: a screenshot once the
# window has painted (two captures in a row alike, and not an empty screen), then stop.
wine explorer /desktop=Pellorin,800x600 "$exe_win" &
shot="$data/screenshot.png"
previous="$data/shot-previous.png"
rm -f "$shot" "$previous"
deadline=$((SECONDS + 90))
while :; do
  [ $SECONDS -lt $deadline ] || { echo "run: the window did not appear within 90 s" >&2; exit 1; }
  sleep 0.5
  import -window root "$shot" 2>/dev/null || continue
  colours=$(convert "$shot" -format '%k' info: 2>/dev/null || echo 0)
  if [ "$colours" -gt 16 ] && [ -e "$previous" ] &&
     [ "$(compare -metric AE "$shot" "$previous" null: 2>&1 || true)" = 0 ]; then
    break
  fi
  cp "$shot" "$previous"
done
rm -f "$previous"
echo "run: screenshot of the program in $shot; stopping the program and the virtual display"
