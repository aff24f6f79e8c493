"""The dialog's background MAIN: a dark survey map that tiles seamlessly.

Contour lines of a periodic height field (a sum of waves whose frequencies are whole numbers
of cycles per tile) over a near-black ground, a faint grid whose lines fall at whole
positions of the tile, a quiet title between the top buttons and a compass rose between the
bottom ones. Around the places where the dialog's controls sit the contours fade, so the
controls stand on calm ground.
"""

import math

from .canvas import Canvas, mix
from .pixelfont import text_pixels, text_width
from .shapes import stroke_ring, stroke_segment

WIDTH, HEIGHT = 324, 389

GROUND_LOW = (3, 6, 6)
GROUND_HIGH = (9, 17, 14)
CONTOUR = (18, 42, 28)
INDEX_CONTOUR = (30, 66, 44)
GRID = (20, 28, 32)
TITLE = (36, 150, 48)
ORNAMENT = (26, 84, 42)

# (cycles across, cycles down, amplitude, phase) of the height field's waves.
WAVES = [(1, 0, 1.00, 0.3), (0, 1, 0.90, 1.7), (1, 1, 0.70, 2.9), (2, -1, 0.50, 0.8),
         (1, -2, 0.45, 4.1), (3, 1, 0.30, 5.2), (2, 3, 0.25, 1.1), (4, -3, 0.15, 3.3)]
LEVELS_PER_UNIT = 1.7   # contour lines per unit of height
INDEX_EVERY = 4         # every fourth contour is drawn brighter

GRID_COLUMNS, GRID_ROWS = 12, 14

# Where the controls sit, in pixels at the dialog's usual font (left, top, right, bottom).
CONTROLS = [
    (45, 65, 278, 241),    # map list
    (45, 32, 103, 55),     # Kill
    (217, 32, 275, 55),    # Options
    (45, 309, 103, 331),   # OK
    (217, 309, 275, 331),  # Cancel
    (42, 247, 276, 267),   # label "Current Map"
    (42, 273, 283, 300),   # label of the selected map
]
CALM_NEAR, CALM_FAR = 6.0, 20.0   # full calm up to CALM_NEAR pixels away, none beyond CALM_FAR
CALM_STRENGTH = 0.75


def _height(x, y):
    """Height and its gradient at (x, y); periodic in WIDTH and HEIGHT."""
    value = gx = gy = 0.0
    for cx, cy, amplitude, phase in WAVES:
        angle = 2 * math.pi * (cx * x / WIDTH + cy * y / HEIGHT) + phase
        value += amplitude * math.cos(angle)
        slope = -amplitude * math.sin(angle) * 2 * math.pi
        gx += slope * cx / WIDTH
        gy += slope * cy / HEIGHT
    return value, gx, gy


def _calm(x, y):
    """1 on and next to the controls, falling to 0 further away."""
    nearest = min(math.hypot(max(left - x, 0, x - right), max(top - y, 0, y - bottom))
                  for left, top, right, bottom in CONTROLS)
    return max(0.0, min(1.0, (CALM_FAR - nearest) / (CALM_FAR - CALM_NEAR)))


def _paint_terrain(canvas):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            height, gx, gy = _height(x + 0.5, y + 0.5)
            ground = mix(GROUND_LOW, GROUND_HIGH, max(0.0, min(1.0, (height + 2.5) / 5.0)))
            level = height * LEVELS_PER_UNIT
            nearest_level = round(level)
            slope = math.hypot(gx, gy) * LEVELS_PER_UNIT
            distance = abs(level - nearest_level) / max(slope, 1e-6)   # in pixels
            coverage = max(0.0, 1.0 - distance / 0.8)
            colour = INDEX_CONTOUR if nearest_level % INDEX_EVERY == 0 else CONTOUR
            pixel = canvas.rows[y][x]
            pixel[:] = mix(ground, colour, coverage * (1.0 - CALM_STRENGTH * _calm(x, y)))


def _grid_lines(size, count):
    return [round(k * size / count) for k in range(count)]


def _paint_grid(canvas):
    for x in _grid_lines(WIDTH, GRID_COLUMNS):
        for y in range(HEIGHT):
            canvas.blend(x, y, GRID, 0.55)
    for y in _grid_lines(HEIGHT, GRID_ROWS):
        for x in range(WIDTH):
            canvas.blend(x, y, GRID, 0.55)


def _paint_title(canvas):
    """PELLORIN between the Kill and Options buttons, with a rule on each side."""
    text = "PELLORIN"
    spacing = 2
    left = 160 - text_width(text, spacing=spacing) // 2
    top = 39
    for dx, dy in text_pixels(text, spacing=spacing):
        canvas.blend(left + dx + 1, top + dy + 1, (0, 0, 0), 0.8)
    for dx, dy in text_pixels(text, spacing=spacing):
        canvas.blend(left + dx, top + dy, TITLE)
    middle = top + 4.5
    right = left + text_width(text, spacing=spacing)
    stroke_segment(canvas, (109, middle), (left - 5, middle), ORNAMENT)
    stroke_segment(canvas, (right + 5, middle), (211, middle), ORNAMENT)


def _paint_compass(canvas):
    """A small compass rose between the OK and Cancel buttons."""
    cx, cy = 160.0, 320.0
    stroke_ring(canvas, (cx, cy), 8.5, ORNAMENT)
    for angle in range(0, 360, 90):
        tip = math.radians(angle)
        for side in (-1, 1):
            base = tip + side * math.radians(45)
            stroke_segment(canvas, (cx + 12 * math.sin(tip), cy - 12 * math.cos(tip)),
                           (cx + 3 * math.sin(base), cy - 3 * math.cos(base)),
                           TITLE if angle == 0 else ORNAMENT)


def render_background():
    """The background picture as a canvas of WIDTH x HEIGHT."""
    canvas = Canvas(WIDTH, HEIGHT)
    _paint_terrain(canvas)
    _paint_grid(canvas)
    _paint_title(canvas)
    _paint_compass(canvas)
    return canvas
