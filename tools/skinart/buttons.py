"""The buttons' pictures: 58 x 22, a bevelled steel face with a green caption.

The raised look (U) has light upper and left edges and a lit face; the pressed look (D)
inverts the bevel, darkens the face and moves the caption one pixel right and down.
"""

from .canvas import Canvas, mix
from .palette import TEXT_GREEN
from .pixelfont import text_pixels, text_width

WIDTH, HEIGHT = 58, 22
OUTLINE = (2, 4, 4)
CAPTION_SHADOW = (0, 0, 0)
PRESSED_CAPTION = (8, 220, 8)

# Per look: (upper-left, lower-right) colours of the two bevel rings, outer first, and the
# face's top and bottom colours.
RAISED = {"rings": [((150, 168, 162), (12, 16, 16)), ((88, 102, 100), (30, 36, 38))],
          "face": ((64, 76, 76), (34, 40, 42))}
PRESSED = {"rings": [((8, 10, 10), (80, 94, 92)), ((16, 20, 22), (40, 48, 50))],
           "face": ((24, 29, 30), (30, 36, 37))}


def _paint_frame(canvas, look):
    canvas.fill_rect(0, 0, WIDTH, HEIGHT, OUTLINE)
    for inset, (upper_left, lower_right) in enumerate(look["rings"], start=1):
        right, bottom = WIDTH - 1 - inset, HEIGHT - 1 - inset
        for x in range(inset, right + 1):
            canvas.blend(x, inset, upper_left)
            canvas.blend(x, bottom, lower_right)
        for y in range(inset, bottom + 1):
            canvas.blend(inset, y, upper_left)
            canvas.blend(right, y, lower_right)
        canvas.blend(right, inset, mix(upper_left, lower_right, 0.5))
        canvas.blend(inset, bottom, mix(upper_left, lower_right, 0.5))
    face_inset = len(look["rings"]) + 1
    top_colour, bottom_colour = look["face"]
    for y in range(face_inset, HEIGHT - face_inset):
        t = (y - face_inset) / (HEIGHT - 2 * face_inset - 1)
        canvas.fill_rect(face_inset, y, WIDTH - face_inset, y + 1, mix(top_colour, bottom_colour, t))


def _paint_caption(canvas, caption, offset, colour):
    left = (WIDTH - text_width(caption)) // 2 + offset
    top = 6 + offset
    pixels = text_pixels(caption)
    for dx, dy in pixels:
        canvas.blend(left + dx + 1, top + dy + 1, CAPTION_SHADOW, 0.85)
    for dx, dy in pixels:
        canvas.blend(left + dx, top + dy, colour)


def render_button(caption, pressed):
    """The picture of a button with this caption, raised or pressed."""
    canvas = Canvas(WIDTH, HEIGHT)
    _paint_frame(canvas, PRESSED if pressed else RAISED)
    if pressed:
        _paint_caption(canvas, caption, 1, PRESSED_CAPTION)
    else:
        _paint_caption(canvas, caption, 0, TEXT_GREEN)
    return canvas
