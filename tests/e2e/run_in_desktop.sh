#!/bin/sh
# Runs the end-to-end driver in a Wine virtual desktop (windows get frames and close boxes
# there) and passes its result on. Usage: run_in_desktop.sh [--8bit | --dpi N] driver.exe [args...]
# --8bit uses the 256-colour display and its prefix (PELLORIN_DISPLAY8, PELLORIN_WINEPREFIX8).
# --dpi N uses the prefix whose LogPixels are N (PELLORIN_WINEPREFIX<N>) on the large display
# (PELLORIN_DISPLAY_LARGE), in a desktop grown by N/96, and tells the driver N (PELLORIN_E2E_DPI).
set -eu
width=1024 height=768
if [ "${1:-}" = "--8bit" ]; then
    shift
    : "${PELLORIN_DISPLAY8:?the 8-bit display is not set}"
    : "${PELLORIN_WINEPREFIX8:?the 8-bit prefix is not set}"
    export DISPLAY="$PELLORIN_DISPLAY8" WINEPREFIX="$PELLORIN_WINEPREFIX8"
elif [ "${1:-}" = "--dpi" ]; then
    dpi=$2
    shift 2
    prefix=$(eval "echo \${PELLORIN_WINEPREFIX$dpi:-}")
    [ -n "$prefix" ] || { echo "the prefix of $dpi DPI is not set (PELLORIN_WINEPREFIX$dpi)" >&2; exit 1; }
    : "${PELLORIN_DISPLAY_LARGE:?the large display is not set}"
    export DISPLAY="$PELLORIN_DISPLAY_LARGE" WINEPREFIX="$prefix" PELLORIN_E2E_DPI="$dpi"
    width=$((width * dpi / 96)) height=$((height * dpi / 96))
    # The screenshot of this DPI goes beside the 96-DPI one: docs/screenshot.png, docs/screenshot-192.png.
    if [ -n "${PELLORIN_SCREENSHOT:-}" ]; then
        PELLORIN_SCREENSHOT="${PELLORIN_SCREENSHOT%.png}-$dpi.png"
    fi
fi
status=$(mktemp)
shot=$(mktemp --suffix=.bmp)
trap 'rm -f "$status" "$shot"' EXIT
: >"$status"
# PELLORIN_SCREENSHOT (a .png path): the skin scenario captures the main window into it.
if [ -n "${PELLORIN_SCREENSHOT:-}" ]; then
    export PELLORIN_SCREENSHOT_BMP="Z:$shot"
fi
# A desktop of this run's own: processes a timed-out run left on its desktop (whose X window
# died with it) cannot take the next run's windows.
PELLORIN_E2E_STATUS="Z:$status" \
    wine explorer "/desktop=pellorin-e2e-$$,${width}x${height}" "$@"
code=$(cat "$status")
[ -n "$code" ] || { echo "the driver ended without a result" >&2; exit 1; }
if [ -n "${PELLORIN_SCREENSHOT:-}" ] && [ -s "$shot" ]; then
    convert "$shot" "$PELLORIN_SCREENSHOT"
fi
exit "$code"
