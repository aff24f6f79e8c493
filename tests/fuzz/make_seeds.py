#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus (tests/fuzz/seeds): tiny BMP files and packed DIBs, one per
kind of header the loader accepts or refuses. Run it again after changing a seed."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def info_header(width, height, bits, clr_used=0, size_image=0, size=40, compression=0):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, size_image,
                         2835, 2835, clr_used, 0)
    return struct.pack("<I", size) + header[4:] + bytes(max(0, size - 40))


def rows(width, height, bits):
    row = ((bits * width + 31) // 32) * 4
    return bytes((i * 7 + 3) & 0xFF for i in range(row * abs(height)))


def table(count):
    return b"".join(struct.pack("<BBBB", i & 0xFF, (i * 3) & 0xFF, (i * 5) & 0xFF, 0)
                    for i in range(count))


def bmp(info, colors, bits, off_bits=None, gap=b""):
    off = 14 + len(info) + len(colors) + len(gap) if off_bits is None else off_bits
    body = info + colors + gap + bits
    return struct.pack("<HIHHI", 0x4D42, 14 + len(body), 0, 0, off) + body


SEEDS = {
    "mono_8x2.bmp": bmp(info_header(8, 2, 1), table(2), rows(8, 2, 1)),
    "vga_5x3.bmp": bmp(info_header(5, 3, 4), table(16), rows(5, 3, 4)),
    "pal_4x4_16colors.bmp": bmp(info_header(4, 4, 8, clr_used=16), table(16), rows(4, 4, 8)),
    "pal_3x2_topdown.bmp": bmp(info_header(3, -2, 8), table(256), rows(3, 2, 8)),
    "pal_2x2_offbits0.bmp": bmp(info_header(2, 2, 8, clr_used=4), table(4), rows(2, 2, 8), off_bits=0),
    "pal_2x2_gap.bmp": bmp(info_header(2, 2, 8, clr_used=2), table(2), rows(2, 2, 8), gap=b"\xEE" * 6),
    "hi_3x2.bmp": bmp(info_header(3, 2, 16, clr_used=1), table(1), rows(3, 2, 16)),
    "rgb_3x3.bmp": bmp(info_header(3, 3, 24, size_image=36), b"", rows(3, 3, 24)),
    "rgb_2x2_v4header.bmp": bmp(info_header(2, 2, 24, size=108), b"", rows(2, 2, 24)),
    "pal_4x4_short.bmp": bmp(info_header(4, 4, 8, clr_used=8), table(8), rows(4, 2, 8)),
    "core_header.bmp": struct.pack("<HIHHI", 0x4D42, 40, 0, 0, 26) + struct.pack("<IHHHH", 12, 2, 2, 1, 24) + bytes(12),
    "packed_pal_4x2.dib": info_header(4, 2, 8, clr_used=3) + table(3) + rows(4, 2, 8),
    "packed_rgb_1x1.dib": info_header(1, 1, 24) + rows(1, 1, 24),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
