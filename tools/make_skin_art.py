#!/usr/bin/env python3
"""Makes the skin's pictures: the background MAIN, the eight button bitmaps and the icon.

Usage: tools/make_skin_art.py [OUTPUT_FOLDER]   (default: ui/res beside this script's folder)
Only the Python standard library is used, and the output is the same at every run.
"""

import os
import sys

from skinart.background import render_background
from skinart.bmpfile import write_bmp8, write_ico
from skinart.buttons import render_button
from skinart.icon import VGA_PALETTE, render_icon
from skinart.palette import Quantizer, build_palette

BUTTON_CAPTIONS = ["OK", "Cancel", "Options", "Kill"]
ICON_SIZES = [32, 16]


def main(argv):
    output = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), os.pardir, "ui", "res")
    os.makedirs(output, exist_ok=True)
    palette = build_palette()
    quantizer = Quantizer(palette)
    pictures = {"MAIN": render_background()}
    for caption in BUTTON_CAPTIONS:
        for letter, pressed in (("U", False), ("D", True)):
            pictures[caption.upper() + letter] = render_button(caption, pressed)
    for name, canvas in pictures.items():
        write_bmp8(os.path.join(output, name + ".bmp"), quantizer.indices(canvas), palette)
    write_ico(os.path.join(output, "pellorin.ico"),
              [render_icon(size) for size in ICON_SIZES], VGA_PALETTE)
    print("wrote %d bitmaps and pellorin.ico to %s" % (len(pictures), os.path.normpath(output)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
