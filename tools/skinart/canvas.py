"""An RGB canvas of floats with alpha blending, the drawing surface of every picture."""


class Canvas:
    """A width x height picture, rows top-down, each pixel an [r, g, b] list of floats 0..255."""

    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.rows = [[list(colour) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, alpha=1.0):
        """Mixes colour into pixel (x, y) with weight alpha; pixels outside are ignored."""
        if alpha <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        alpha = min(alpha, 1.0)
        pixel = self.rows[y][x]
        for channel in range(3):
            pixel[channel] += (colour[channel] - pixel[channel]) * alpha

    def fill_rect(self, left, top, right, bottom, colour):
        """Paints colour over the half-open rectangle [left, right) x [top, bottom)."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.blend(x, y, colour)


def mix(colour_a, colour_b, t):
    """The colour a fraction t of the way from colour_a to colour_b."""
    return tuple(a + (b - a) * t for a, b in zip(colour_a, colour_b))
