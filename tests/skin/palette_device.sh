#!/bin/sh
# Runs the palette-device tests of the skin on the 8-bit display that the test command starts
# (PELLORIN_DISPLAY8, with its own Wine prefix PELLORIN_WINEPREFIX8).
set -eu
if [ -z "${PELLORIN_DISPLAY8:-}" ] || [ -z "${PELLORIN_WINEPREFIX8:-}" ]; then
    echo "palette_device.sh: PELLORIN_DISPLAY8 and PELLORIN_WINEPREFIX8 must name an 8-bit display and its prefix" >&2
    exit 1
fi
DISPLAY=$PELLORIN_DISPLAY8 WINEPREFIX=$PELLORIN_WINEPREFIX8 exec wine "$1" '--gtest_filter=PaletteDevice.*'
