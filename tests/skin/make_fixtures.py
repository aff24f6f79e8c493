#!/usr/bin/env python3
"""Writes the skin tests' bitmap resources as packed DIBs (header, colour table, bits), the
form an RT_BITMAP resource holds: python3 make_fixtures.py OUTPUT_DIR. The test resource script
includes them; the tests decode them again on their own to know what each pixel must show."""
import os
import struct
import sys


def packed_dib(width, height, bits, table, pixel, clr_used=0):
    """pixel(x, y) gives a colour index (8 bits or fewer) or an (r, g, b) triple (24 bits);
    y counts from the top."""
    row_bytes = ((bits * width + 31) // 32) * 4
    rows = []
    for y in reversed(range(height)):  # bottom-up
        if bits == 24:
            row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        else:
            row = bytes(pixel(x, y) for x in range(width))
        rows.append(row + bytes(row_bytes - len(row)))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 2835, 2835, clr_used, 0)
    colors = b"".join(bytes((b, g, r, 0)) for r, g, b in table)
    return header + colors + b"".join(rows)


def table(fn, count=256):
    return [tuple(v & 0xFF for v in fn(i)) for i in range(count)]


BUTTON = (58, 22)

FIXTURES = {
    # Buttons: every pixel differs from its neighbours, Up and Down differ everywhere.
    "oku": packed_dib(*BUTTON, 8, table(lambda i: (i, 255 - i, i * 37)), lambda x, y: (x * 4 + y) & 0xFF),
    "okd": packed_dib(*BUTTON, 8, table(lambda i: (i * 53, i, 128)), lambda x, y: (x + y * 5 + 7) & 0xFF),
    "cancelu": packed_dib(*BUTTON, 8, table(lambda i: (255 - i, i * 3, 40)), lambda x, y: (x * 3 + y * 2) & 0xFF),
    "canceld": packed_dib(*BUTTON, 8, table(lambda i: (90, i * 7, 255 - i)), lambda x, y: (x * 2 + y * 9) & 0xFF),
    # A look that has a focused and a disabled bitmap, but no pressed one.
    "focu": packed_dib(20, 10, 8, table(lambda i: (200, 10, 10)), lambda x, y: 1),
    "focf": packed_dib(20, 10, 8, table(lambda i: (10, 200, 10)), lambda x, y: 1),
    "focx": packed_dib(20, 10, 8, table(lambda i: (10, 10, 200)), lambda x, y: 1),
    # A background: a colour cube of 8 x 8 x 4 levels, none of which the buttons use exactly.
    "main": packed_dib(32, 24, 8, table(lambda i: ((i & 7) * 36 + 2, ((i >> 3) & 7) * 36 + 2, (i >> 6) * 84 + 3)),
                       lambda x, y: (x * 8 + y) & 0xFF),
    "clr16": packed_dib(6, 4, 8, table(lambda i: (i * 16, 255 - i * 16, 77), 16), lambda x, y: (x + y) % 16, clr_used=16),
    "rgb24": packed_dib(5, 3, 24, [], lambda x, y: (x * 50, y * 100, 200)),
}

# Refused resources: bits cut short of what the header claims, and the 12-byte core header.
FIXTURES["trunc"] = FIXTURES["main"][:40 + 1024 + 100]
FIXTURES["core"] = struct.pack("<IHHHH", 12, 2, 2, 1, 24) + bytes(16)

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
for name, data in FIXTURES.items():
    with open(os.path.join(out, name + ".dib"), "wb") as f:
        f.write(data)
