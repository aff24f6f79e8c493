"""Anti-aliased strokes on a canvas: segments and rings, by distance from each pixel centre."""

import math


def _coverage(distance, width):
    """How much of a pixel at this distance from a stroke's centre line the stroke covers."""
    return max(0.0, min(1.0, width / 2.0 + 0.5 - distance))


def _segment_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length_sq = dx * dx + dy * dy
    t = 0.0 if length_sq == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length_sq))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def stroke_segment(canvas, start, end, colour, width=1.0):
    """Draws the segment from start to end, coordinates in pixels (pixel centres at +0.5)."""
    (x0, y0), (x1, y1) = start, end
    reach = width / 2.0 + 1.0
    for y in range(int(min(y0, y1) - reach), int(max(y0, y1) + reach) + 1):
        for x in range(int(min(x0, x1) - reach), int(max(x0, x1) + reach) + 1):
            distance = _segment_distance(x + 0.5, y + 0.5, x0, y0, x1, y1)
            canvas.blend(x, y, colour, _coverage(distance, width))


def stroke_ring(canvas, centre, radius, colour, width=1.0):
    """Draws a circle of the given radius around centre."""
    cx, cy = centre
    reach = radius + width / 2.0 + 1.0
    for y in range(int(cy - reach), int(cy + reach) + 1):
        for x in range(int(cx - reach), int(cx + reach) + 1):
            distance = abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - radius)
            canvas.blend(x, y, colour, _coverage(distance, width))
