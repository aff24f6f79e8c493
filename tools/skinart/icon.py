"""The program's icon: a green globe with a bright graticule, 32 x 32 and 16 x 16, 16 colours."""

import math

VGA_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREEN, LIME = 0, 2, 10

# Per size: the parallels (rows above or below the centre) and the meridians (their widest
# reach as fractions of the radius). The globe's centre is a pixel, so lines are one pixel wide.
LAYOUTS = {
    32: ([-8, 0, 8], [0.0, 0.62]),
    16: ([-4, 0, 4], [0.0, 0.62]),
}


def _pixel(x, y, size):
    """(colour index, transparent) of one pixel of the globe."""
    parallels, meridians = LAYOUTS[size]
    centre = size // 2 - 1
    radius = centre + 0.5
    dx, dy = x - centre, y - centre
    distance = math.hypot(dx, dy)
    if distance > radius:
        return BLACK, 1
    if distance > radius - 1.0:
        return BLACK, 0
    half_chord = math.sqrt(radius * radius - dy * dy)
    on_line = dy in parallels or any(abs(dx) == round(m * half_chord) for m in meridians)
    return (LIME if on_line else DARK_GREEN), 0


def render_icon(size):
    """(colour rows, mask rows) of the icon at this size, rows top-down."""
    pixels = [[_pixel(x, y, size) for x in range(size)] for y in range(size)]
    return ([[colour for colour, _ in row] for row in pixels],
            [[transparent for _, transparent in row] for row in pixels])
