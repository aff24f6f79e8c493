"""A small hand-drawn pixel font for the captions and the title: the letters the skin needs.

Each glyph is a list of rows on an 11-row grid: capitals and ascenders start at row 0, the
baseline lies below row 8, descenders use rows 9 and 10. Drawn bold, every lit pixel is
doubled to the right, which gives two-pixel stems that stay legible on a dark face.
"""

GLYPH_ROWS = 11
_X_TOP = 3  # first row of the lower-case letters without ascenders

_CAPITALS = {
    "C": [".###.", "#...#", "#....", "#....", "#....", "#....", "#....", "#...#", ".###."],
    "E": ["#####", "#....", "#....", "#....", "####.", "#....", "#....", "#....", "#####"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "K": ["#...#", "#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "##..#", "#.#.#", "#.#.#", "#..##", "#..##", "#...#", "#...#"],
    "O": [".####.", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#",
          ".####."],
    "P": ["####.", "#...#", "#...#", "#...#", "####.", "#....", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#", "#...#"],
}

_SMALL = {
    "a": [".###.", "....#", ".####", "#...#", "#..##", ".##.#"],
    "c": [".###", "#...", "#...", "#...", "#...", ".###"],
    "e": [".###.", "#...#", "#####", "#....", "#...#", ".###."],
    "n": ["#.##.", "##..#", "#...#", "#...#", "#...#", "#...#"],
    "o": [".###.", "#...#", "#...#", "#...#", "#...#", ".###."],
    "p": ["#.##.", "##..#", "#...#", "#...#", "##..#", "#.##.", "#....", "#...."],
    "s": [".####", "#....", ".###.", "....#", "....#", "####."],
}

_TALL = {
    "i": (1, ["#", ".", "#", "#", "#", "#", "#", "#"]),
    "l": (0, ["#"] * 9),
    "t": (1, [".#..", ".#..", "####", ".#..", ".#..", ".#..", ".#..", "..##"]),
}


def _glyphs():
    glyphs = {}
    for letter, rows in _CAPITALS.items():
        glyphs[letter] = (0, rows)
    for letter, rows in _SMALL.items():
        glyphs[letter] = (_X_TOP, rows)
    glyphs.update(_TALL)
    glyphs[" "] = (0, ["..."])
    return glyphs


GLYPHS = _glyphs()


def _glyph_width(letter, bold):
    return len(GLYPHS[letter][1][0]) + (1 if bold else 0)


def text_width(text, bold=True, spacing=1):
    """Width in pixels of text as draw_text draws it."""
    return sum(_glyph_width(c, bold) for c in text) + spacing * (len(text) - 1)


def text_pixels(text, bold=True, spacing=1):
    """The lit pixels of text as (x, y) offsets from its top-left corner (cap top)."""
    pixels = set()
    left = 0
    for letter in text:
        first_row, rows = GLYPHS[letter]
        for dy, row in enumerate(rows):
            for dx, mark in enumerate(row):
                if mark == "#":
                    pixels.add((left + dx, first_row + dy))
                    if bold:
                        pixels.add((left + dx + 1, first_row + dy))
        left += _glyph_width(letter, bold) + spacing
    return pixels
