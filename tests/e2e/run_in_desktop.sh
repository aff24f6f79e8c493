#!/bin/sh
# Runs the end-to-end driver in a Wine virtual desktop (windows get frames and close boxes
# there) and passes its result on. Usage: run_in_desktop.sh [--8bit] driver.exe [args...]
# --8bit uses the 256-colour display and its prefix (PELLORIN_DISPLAY8, PELLORIN_WINEPREFIX8).
set -eu
if [ "${1:-}" = "--8bit" ]; then
    shift
    : "${PELLORIN_DISPLAY8:?the 8-bit display is not set}"
    : "${PELLORIN_WINEPREFIX8:?the 8-bit prefix is not set}"
    export DISPLAY="$PELLORIN_DISPLAY8" WINEPREFIX="$PELLORIN_WINEPREFIX8"
fi
status=$(mktemp)
shot=$(mktemp --suffix=.bmp)
trap 'rm -f "$status" "$shot"' EXIT
: >"$status"
# PELLORIN_SCREENSHOT (a .png path): the skin scenario captures the main window into it.
if [ -n "${PELLORIN_SCREENSHOT:-}" ]; then
    export PELLORIN_SCREENSHOT_BMP="Z:$shot"
fi
PELLORIN_E2E_STATUS="Z:$status" \
    wine explorer /desktop=pellorin-e2e,1024x768 "$@"
code=$(cat "$status")
[ -n "$code" ] || { echo "the driver ended without a result" >&2; exit 1; }
if [ -n "${PELLORIN_SCREENSHOT:-}" ] && [ -s "$shot" ]; then
    convert "$shot" "$PELLORIN_SCREENSHOT"
fi
exit "$code"
