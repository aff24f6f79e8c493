#!/usr/bin/env python3
"""Makes the bundled sample maps: pairs NAME.ini + NAME.bin in samples/maps.

Usage: tools/make_sample_maps.py [OUTPUT_FOLDER]   (default: samples/maps beside this script's folder)
The maps are our own. Each .bin is a small made-up map file: the magic "TLDRMAP", a few header
fields and pseudo-random terrain bytes drawn from a fixed seed, so the output is the same at
every run.
"""

import hashlib
import os
import struct
import sys

SEED = b"pellorin sample maps 1"
FORMAT_VERSION = 1

# (base name, .ini lines, line end, players, map side in tiles). The base names are mostly
# seven characters like the game's own slot SCM01EA; "fjord" is shorter and "badlands" longer,
# and ruins05 has no "Name=" line.
MAPS = [
    ("rivers1", ["[Header]", "Name=Twin Rivers", "Players=2"], "\n", 2, 64),
    ("duneswp", ["Name=Dune Sweep", "Players=4"], "\n", 4, 96),
    ("FROST02", ["[Header]", "Name=Frost Valley II", "Players=4", "Climate=Winter"], "\r\n", 4, 80),
    ("isles04", ["; four islands and a shallow reef", "[Header]", "Name=Shattered Isles",
                 "Players=4"], "\n", 4, 128),
    ("canyon7", ["Name=Red Canyon Run"], "\n", 2, 48),
    ("MARSH01", ["[Header]", "Name=Blackwater Marsh", "Players=3"], "\n", 3, 72),
    ("highpas", ["[Header]", "Players=2", "Name=High Pass"], "\n", 2, 56),
    ("ember03", ["Name=Ember Fields", "Players=6"], "\n", 6, 112),
    ("delta12", ["[Header]", "Name=Delta Crossing (2v2)", "Players=4"], "\n", 4, 96),
    ("ruins05", ["[Header]", "Players=3", "Size=88"], "\n", 3, 88),
    ("fjord", ["Name=Fjord Lights", "Players=2"], "\n", 2, 40),
    ("badlands", ["[Header]", "Name=The Badlands", "Players=8"], "\n", 8, 128),
]


def pseudo_random_bytes(label, count):
    """count bytes from SHA-256 in counter mode over the seed and label."""
    out = bytearray()
    block = 0
    while len(out) < count:
        out += hashlib.sha256(SEED + label + struct.pack("<I", block)).digest()
        block += 1
    return bytes(out[:count])


def map_bytes(base, players, side):
    """The .bin file: magic, version, side, players, base name, then 1 to 4 KB of terrain."""
    label = base.encode("ascii")
    size = 1024 + int.from_bytes(pseudo_random_bytes(label + b"/size", 2), "little") % 3073
    header = b"TLDRMAP\0" + struct.pack("<HHB8s", FORMAT_VERSION, side, players, label)
    return header + pseudo_random_bytes(label, size - len(header))


def main(argv):
    output = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), os.pardir, "samples", "maps")
    os.makedirs(output, exist_ok=True)
    for base, lines, line_end, players, side in MAPS:
        with open(os.path.join(output, base + ".ini"), "wb") as ini:
            ini.write("".join(line + line_end for line in lines).encode("ascii"))
        with open(os.path.join(output, base + ".bin"), "wb") as data:
            data.write(map_bytes(base, players, side))
    print("wrote %d sample maps to %s" % (len(MAPS), os.path.normpath(output)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
