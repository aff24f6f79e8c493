"""Writers for the two file formats of the skin: 8-bit BMP files and 4-bit icon groups."""

import struct

BITMAPINFOHEADER_SIZE = 40
PIXELS_PER_METRE = 2835  # 72 dots per inch


def _stride(width, bits):
    """Bytes per row, padded to whole 32-bit words."""
    return (width * bits + 31) // 32 * 4


def _info_header(width, height, bits, image_size, colours):
    return struct.pack("<IiiHHIIiiII", BITMAPINFOHEADER_SIZE, width, height, 1, bits, 0,
                       image_size, PIXELS_PER_METRE, PIXELS_PER_METRE, colours, 0)


def _colour_table(palette):
    return b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)


def _packed_rows(rows, bits):
    """Packs rows of values (palette indices or mask bits) bottom-up, each row padded."""
    stride = _stride(len(rows[0]), bits)
    per_byte = 8 // bits
    out = bytearray()
    for row in reversed(rows):
        packed = bytearray(stride)
        for x, value in enumerate(row):
            shift = 8 - bits * (x % per_byte + 1)
            packed[x // per_byte] |= value << shift
        out += packed
    return bytes(out)


def write_bmp8(path, rows, palette):
    """Writes rows of palette indices (top-down) as an uncompressed bottom-up 8-bit BMP."""
    assert len(palette) == 256
    height, width = len(rows), len(rows[0])
    bits = _packed_rows(rows, 8)
    table = _colour_table(palette)
    offset = 14 + BITMAPINFOHEADER_SIZE + len(table)
    with open(path, "wb") as out:
        out.write(struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset))
        out.write(_info_header(width, height, 8, len(bits), 256))
        out.write(table)
        out.write(bits)


def write_ico(path, images, palette):
    """Writes an icon group of 4-bit images; images is a list of (rows, mask_rows), square.

    Pixels whose mask bit is 1 are transparent; their colour bits are kept 0 (black)."""
    assert len(palette) == 16
    table = _colour_table(palette)
    blobs = []
    for rows, mask in images:
        size = len(rows)
        xor_bits = _packed_rows(rows, 4)
        and_bits = _packed_rows(mask, 1)
        header = _info_header(size, 2 * size, 4, len(xor_bits) + len(and_bits), 0)
        blobs.append((size, header + table + xor_bits + and_bits))
    offset = 6 + 16 * len(blobs)
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(blobs)))
        for size, blob in blobs:
            out.write(struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(blob), offset))
            offset += len(blob)
        for _, blob in blobs:
            out.write(blob)
