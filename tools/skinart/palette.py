"""The one 256-colour table that every bitmap of the skin carries, and the mapping onto it.

All nine bitmaps share this table, so whichever of them builds the shared palette on a
256-colour display, the others map onto it without loss. The ten static colours of a
256-colour display sit at each end, where the system keeps its own entries; the ramps the
pictures need fill entries 10 to 245.
"""

from .canvas import mix

STATIC_LOW = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
    (128, 0, 128), (0, 128, 128), (192, 192, 192), (192, 220, 192), (166, 202, 240),
]
STATIC_HIGH = [
    (255, 251, 240), (160, 160, 164), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# The list's text colours, kept exact so that text and pictures meet on the same entries.
CELL_BACKGROUND = (4, 0, 0)
TEXT_GREEN = (10, 255, 10)

# (entries, stops): each ramp runs through its stops at even spacing.
RAMPS = [
    (84, [(2, 4, 4), (6, 10, 10), (10, 18, 16), (16, 30, 24), (26, 50, 36), (40, 80, 54),
          (60, 118, 76)]),                                        # terrain greens
    (72, [(4, 6, 8), (18, 22, 26), (40, 48, 52), (78, 90, 92), (130, 146, 144),
          (190, 204, 200), (236, 244, 240)]),                     # steel
    (78, [(0, 14, 0), (2, 50, 4), (6, 110, 8), (10, 180, 10), (10, 255, 10), (90, 255, 90),
          (190, 255, 190)]),                                      # phosphor green
]


def _ramp(count, stops):
    colours = []
    for i in range(count):
        position = i * (len(stops) - 1) / (count - 1)
        segment = min(int(position), len(stops) - 2)
        colours.append(mix(stops[segment], stops[segment + 1], position - segment))
    return colours


def build_palette():
    """The 256 (r, g, b) entries, integers, in table order."""
    middle = [CELL_BACKGROUND, TEXT_GREEN]
    for count, stops in RAMPS:
        middle.extend(_ramp(count, stops))
    middle = [tuple(int(round(c)) for c in colour) for colour in middle]
    assert len(middle) == 236, len(middle)
    return STATIC_LOW + middle + STATIC_HIGH


class Quantizer:
    """Maps RGB colours to the index of the nearest palette entry (weighted distance)."""

    def __init__(self, palette):
        self.palette = palette
        self.cache = {}

    def index(self, colour):
        key = tuple(int(round(c)) for c in colour)
        found = self.cache.get(key)
        if found is None:
            found = min(range(len(self.palette)), key=lambda i: self._distance(key, self.palette[i]))
            self.cache[key] = found
        return found

    @staticmethod
    def _distance(a, b):
        dr, dg, db = a[0] - b[0], a[1] - b[1], a[2] - b[2]
        return 3 * dr * dr + 4 * dg * dg + 2 * db * db

    def indices(self, canvas):
        """The canvas as palette indices, rows top-down."""
        return [[self.index(pixel) for pixel in row] for row in canvas.rows]
