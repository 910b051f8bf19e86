#!/usr/bin/env python3
"""Writes the default skin atlas, res/skin/default.plist and its picture default.png: every
frame the skin catalogue can ask for, as simple coloured discs and icons.

Run from anywhere: python3 tools/make_skin_atlas.py [output folder, default res/skin]"""

import math
import os
import sys

from pictures import (ARENA_FLOOR, ARENA_LINE, Canvas, box, circle, clip, cut, from_word, hsv,
                      mix, polygon, ring, segment, shade, star, union, wavy_circle, write_plist,
                      write_png)

BALL = 64
SNACK = 32
PADDING = 2
ATLAS_WIDTH = 1024

# The ball palette, in the order of the colour skins 0001 to 0012.
COLOUR_SKIN_WORDS = [0x8A2BE2FF, 0xFFD700FF, 0xFF0000FF, 0xFFA500FF, 0x7FFFD4FF, 0x9ACD32FF,
                     0x0000FFFF, 0xFFFF00FF, 0x4169E1FF, 0x00FF7FFF, 0x87CEEBFF, 0x8B008BFF]

WHITE = (1.0, 1.0, 1.0, 1.0)
DARK = (0.15, 0.15, 0.2, 1.0)


def ball_body(canvas, colour):
    """A disc with a darker rim and a light spot: the shared look of every ball."""
    middle = canvas.width / 2
    canvas.fill(circle(middle, middle, middle - 1), shade(colour, 0.7))
    canvas.fill(circle(middle, middle, middle - 4), colour)
    canvas.fill(circle(middle * 0.7, middle * 0.7, middle * 0.18),
                mix(colour, WHITE, 0.6)[:3] + (0.8,))


def player_skin(number):
    """Skin 0 is plain grey; the others differ in hue and in one of six patterns."""
    canvas = Canvas(BALL, BALL)
    middle = BALL / 2
    if number == 0:
        ball_body(canvas, (0.6, 0.6, 0.6, 1.0))
        return canvas
    base = hsv(number * 0.618034, 0.55 + 0.1 * (number % 4), 0.95)
    accent = mix(shade(base, 0.55), WHITE, 0.15 * (number % 3))
    ball_body(canvas, base)
    inside = circle(middle, middle, middle - 4)
    pattern = number % 6
    if pattern == 1:
        canvas.fill(ring(middle, middle, middle * 0.55, 5), accent)
    elif pattern == 2:
        canvas.fill(clip(box(middle + middle / 2, middle, middle / 2, middle), inside), accent)
    elif pattern == 3:
        for offset in (-14, 0, 14):
            canvas.fill(clip(box(middle + offset, middle, 3, middle), inside), accent)
    elif pattern == 4:
        for angle in range(0, 360, 60):
            radians = math.radians(angle + number * 7)
            canvas.fill(circle(middle + 16 * math.cos(radians), middle + 16 * math.sin(radians),
                               4.5), accent)
    elif pattern == 5:
        canvas.fill(star(middle, middle, middle * 0.6, middle * 0.28, 5), accent)
    else:
        canvas.fill(wavy_circle(middle, middle, middle * 0.45, 3, 8), accent)
    return canvas


def snack_skin(number):
    canvas = Canvas(SNACK, SNACK)
    middle = SNACK / 2
    colour = hsv(number / 28.0, 0.75, 1.0)
    if number % 2:
        canvas.fill(circle(middle, middle, middle - 3), colour)
    else:
        canvas.fill(wavy_circle(middle, middle, middle - 5, 1.5, 6), colour)
    canvas.fill(circle(middle - 3, middle - 3, 2.5), mix(colour, WHITE, 0.7))
    return canvas


def colour_skin(word):
    canvas = Canvas(BALL, BALL)
    ball_body(canvas, from_word(word))
    return canvas


def weight_skin(number):
    canvas = Canvas(BALL, BALL)
    middle = BALL / 2
    colour = [(0.95, 0.45, 0.7, 1.0), (0.4, 0.8, 0.95, 1.0)][number - 1]
    ball_body(canvas, colour)
    if number == 1:
        canvas.fill(star(middle, middle, 18, 8, 6), WHITE)
    else:
        canvas.fill(wavy_circle(middle, middle, 14, 5, 5), WHITE)
    return canvas


def virus_skin():
    canvas = Canvas(BALL, BALL)
    middle = BALL / 2
    canvas.fill(wavy_circle(middle, middle, middle - 5, 3.5, 18), (0.1, 0.6, 0.1, 1.0))
    canvas.fill(wavy_circle(middle, middle, middle - 9, 3.5, 18), (0.2, 0.9, 0.2, 1.0))
    return canvas


def ghost_skin():
    canvas = Canvas(BALL, BALL)
    middle = BALL / 2
    canvas.fill(circle(middle, middle, middle - 1), (0.9, 0.9, 1.0, 0.45))
    canvas.fill(ring(middle, middle, middle - 3, 2), (1.0, 1.0, 1.0, 0.7))
    return canvas


def round_button(colour):
    canvas = Canvas(BALL, BALL)
    middle = BALL / 2
    canvas.fill(circle(middle, middle, middle - 1), (0.0, 0.0, 0.0, 0.35))
    canvas.fill(ring(middle, middle, middle - 3, 3), colour)
    return canvas


def digit(number, cx, cy, height, width):
    """A digit 1 to 3 drawn with strokes."""
    half = height / 2
    left, right, top, bottom = cx - half / 1.6, cx + half / 1.6, cy - half, cy + half
    strokes = {
        1: [(cx, top, cx, bottom), (cx - half / 3, top + half / 3, cx, top)],
        2: [(left, top, right, top), (right, top, right, cy), (right, cy, left, cy),
            (left, cy, left, bottom), (left, bottom, right, bottom)],
        3: [(left, top, right, top), (right, top, right, bottom), (left, cy, right, cy),
            (left, bottom, right, bottom)],
    }[number]
    return union(*[segment(ax, ay, bx, by, width) for ax, ay, bx, by in strokes])


def split_button():
    canvas = round_button(WHITE)
    canvas.fill(circle(23, 32, 9), WHITE)
    canvas.fill(circle(43, 32, 9), WHITE)
    return canvas


def emit_button():
    canvas = round_button(WHITE)
    canvas.fill(circle(24, 38, 10), WHITE)
    canvas.fill(circle(44, 22, 5), WHITE)
    return canvas


def record_button():
    canvas = round_button(WHITE)
    canvas.fill(box(32, 26, 7, 12, 7), WHITE)
    canvas.fill(clip(ring(32, 30, 12, 3), box(32, 40, 14, 8)), WHITE)
    canvas.fill(segment(32, 42, 32, 49, 3), WHITE)
    canvas.fill(segment(25, 49, 39, 49, 3), WHITE)
    return canvas


def volume_icon():
    canvas = Canvas(BALL, BALL)
    canvas.fill(polygon([(10, 26), (20, 26), (32, 14), (32, 50), (20, 38), (10, 38)]), WHITE)
    for radius in (10, 18):
        canvas.fill(clip(ring(32, 32, radius, 3), box(50, 32, 14, 24)), WHITE)
    return canvas


def rank_icon(place):
    canvas = Canvas(BALL, BALL)
    colour = [(1.0, 0.8, 0.1, 1.0), (0.8, 0.82, 0.85, 1.0), (0.8, 0.5, 0.25, 1.0)][place - 1]
    canvas.fill(polygon([(18, 4), (28, 4), (34, 22), (24, 22)]), (0.85, 0.2, 0.2, 1.0))
    canvas.fill(polygon([(46, 4), (36, 4), (30, 22), (40, 22)]), (0.2, 0.35, 0.85, 1.0))
    canvas.fill(circle(32, 40, 20), shade(colour, 0.75))
    canvas.fill(circle(32, 40, 16), colour)
    canvas.fill(digit(place, 32, 40, 16, 3.5), shade(colour, 0.45))
    return canvas


def back_to_hall_icon():
    canvas = Canvas(BALL, BALL)
    house = union(polygon([(32, 8), (56, 30), (8, 30)]), box(32, 42, 16, 14))
    canvas.fill(cut(house, box(32, 48, 5, 9)), WHITE)
    return canvas


def stick_handle():
    canvas = Canvas(BALL, BALL)
    canvas.fill(circle(32, 32, 31), (0.55, 0.55, 0.6, 0.9))
    canvas.fill(circle(32, 32, 24), (0.8, 0.8, 0.85, 0.9))
    canvas.fill(ring(32, 32, 12, 2), (0.55, 0.55, 0.6, 0.9))
    return canvas


def teammate_icon():
    canvas = Canvas(BALL, BALL)
    canvas.fill(polygon([(32, 4), (58, 56), (32, 44), (6, 56)]), (0.15, 0.9, 0.3, 1.0))
    return canvas


def config_icon():
    canvas = Canvas(BALL, BALL)
    canvas.fill(cut(wavy_circle(32, 32, 22, 5, 8), circle(32, 32, 9)), WHITE)
    return canvas


def background_tile():
    canvas = Canvas(BALL, BALL)
    canvas.fill(box(32, 32, 32, 32), ARENA_FLOOR)
    grid = union(segment(0, 0.5, 64, 0.5, 1), segment(0.5, 0, 0.5, 64, 1))
    canvas.fill(grid, ARENA_LINE)
    return canvas


UI_FRAMES = [
    ("skin_default_btn_split.png", split_button),
    ("skin_default_btn_emit.png", emit_button),
    ("skin_default_btn_record_audio.png", record_button),
    ("skin_default_btn_volume.png", volume_icon),
    ("skin_default_icon_rank1.png", lambda: rank_icon(1)),
    ("skin_default_icon_rank2.png", lambda: rank_icon(2)),
    ("skin_default_icon_rank3.png", lambda: rank_icon(3)),
    ("skin_default_icon_back2hall.png", back_to_hall_icon),
    ("skin_default_btn_gamestick_handle.png", stick_handle),
    ("skin_default_icon_teammate.png", teammate_icon),
    ("skin_default_icon_config.png", config_icon),
    ("skin_default_bg_0001.png", background_tile),
]


def frames():
    """Every frame of the atlas, as (name, drawing function), in packing order."""
    listed = [("skin_default_%04d.png" % n, lambda n=n: player_skin(n)) for n in range(48)]
    listed += [("skin_random_%04d.png" % (i + 1), lambda w=w: colour_skin(w))
               for i, w in enumerate(COLOUR_SKIN_WORDS)]
    listed += [("skin_weight_mall_%04d.png" % n, lambda n=n: weight_skin(n)) for n in (1, 2)]
    listed += [("skin_virus_default_0001.png", virus_skin),
               ("skin_ghost_default_0001.png", ghost_skin)]
    listed += UI_FRAMES
    listed += [("skin_default_snack_%04d.png" % n, lambda n=n: snack_skin(n))
               for n in range(1, 29)]
    return listed


def pack(pictures):
    """Places the pictures in rows from the top-left corner; returns their corners and the
    atlas height."""
    places = []
    left = top = row_height = 0
    for picture in pictures:
        width, height = picture.width + PADDING, picture.height + PADDING
        if left + width > ATLAS_WIDTH:
            left, top, row_height = 0, top + row_height, 0
        places.append((left, top))
        left += width
        row_height = max(row_height, height)
    return places, top + row_height


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "res", "skin")
    os.makedirs(folder, exist_ok=True)
    named = frames()
    pictures = [draw() for _, draw in named]
    places, height = pack(pictures)
    atlas = Canvas(ATLAS_WIDTH, height)
    entries = {}
    for (name, _), picture, (left, top) in zip(named, pictures, places):
        atlas.blit(picture, left, top)
        entries[name] = {"rect": [left, top, picture.width, picture.height], "rotated": False}
    write_png(os.path.join(folder, "default.png"), atlas)
    write_plist(os.path.join(folder, "default.plist"),
                {"texture": "default.png", "frames": entries})


if __name__ == "__main__":
    main()
