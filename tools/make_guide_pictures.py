#!/usr/bin/env python3
"""Writes the tutorial's two full-screen pictures into res/guide/: guide_intro.png, a friendly
arena scene for the introduction (a smiling ball about to eat two smaller ones, pellets about,
a big ball to keep away from), and guide.png, the quiet arena floor that the move and split
steps draw their balls on, with faint arrows along their lane pointing the way they roll.

Both are 960 x 540 (16:9): the tutorial scales a picture to cover the screen, lower-left corner
first. Rows count from the top here; the steps' lane lies at 0.6 of the height from the bottom
and the introduction's text at 0.05, so the lane is row 216 and the text band the last rows.

Run from anywhere: python3 tools/make_guide_pictures.py [output folder, default res/guide]"""

import math
import os
import sys

from pictures import (arena_floor, box, circle, clip, from_word, mix, polygon, ring, shade,
                      write_png)

WIDTH = 960
HEIGHT = 540
CELL = 48
LANE = HEIGHT * 0.4

WHITE = (1.0, 1.0, 1.0, 1.0)
INK = (0.12, 0.13, 0.18, 1.0)
PELLET_WORDS = [0xFF5A5AFF, 0xFFB23FFF, 0xFFE14DFF, 0x6FDB6FFF, 0x4DC3FFFF, 0xB07CFFFF,
                0xFF7FC8FF]


def vignette(canvas, strength):
    """Darkens the corners a little, so that the middle, where things happen, stands out."""
    cx, cy = WIDTH / 2, HEIGHT / 2
    reach = math.hypot(cx, cy)

    def paint(x, y):
        return (0.2, 0.22, 0.3, strength * (math.hypot(x - cx, y - cy) / reach) ** 2)
    canvas.fill(box(cx, cy, cx, cy), paint)


def ball(canvas, cx, cy, radius, colour):
    """A ball as the battle draws them: a darker rim, the body and a light spot."""
    canvas.fill_disc(cx, cy, radius, shade(colour, 0.7))
    canvas.fill_disc(cx, cy, radius * 0.94, colour)
    canvas.fill_disc(cx - radius * 0.5, cy - radius * 0.5, radius * 0.14,
                     mix(colour, WHITE, 0.6)[:3] + (0.8,))


def eyes(canvas, cx, cy, radius, look_x, look_y):
    """Two eyes whose pupils look along (look_x, look_y)."""
    for side in (-1, 1):
        ex, ey = cx + side * radius * 0.32, cy - radius * 0.18
        canvas.fill_disc(ex, ey, radius * 0.19, WHITE)
        canvas.fill_disc(ex + look_x * radius * 0.07, ey + look_y * radius * 0.07,
                         radius * 0.09, INK)


def smile(canvas, cx, cy, radius):
    """The lower half of a ring under the eyes."""
    mouth = clip(ring(cx, cy + radius * 0.05, radius * 0.42, radius * 0.08),
                 box(cx, cy + radius * 0.35, radius * 0.6, radius * 0.3))
    reach = radius * 0.6
    canvas.fill(mouth, INK, (cx - reach, cy, cx + reach, cy + radius * 0.7))


def gasp(canvas, cx, cy, radius):
    """A small round mouth: a ball that has seen what is coming."""
    reach = radius * 0.3
    canvas.fill(ring(cx, cy + radius * 0.35, radius * 0.12, radius * 0.07), INK,
                (cx - reach, cy, cx + reach, cy + radius * 0.7))


def pellets(canvas, count, keep_clear):
    """Pellets spread evenly (a golden-ratio walk), none inside the `keep_clear` discs."""
    placed = 0
    step = 0
    while placed < count:
        step += 1
        x = 20 + (step * 0.6180339887 % 1.0) * (WIDTH - 40)
        y = 20 + (step * 0.7548776662 % 1.0) * (HEIGHT - 110)
        if any(math.hypot(x - cx, y - cy) < r for cx, cy, r in keep_clear):
            continue
        colour = from_word(PELLET_WORDS[step % len(PELLET_WORDS)])
        canvas.fill_disc(x, y, 7 + step % 3, colour)
        placed += 1


def chevron(canvas, cx, cy, size, colour):
    """An arrow head pointing left: two arms of `size` from a tip, a third of it thick."""
    tip = cx - size / 2
    thick = size * 0.45
    points = [(tip + size, cy - size), (tip, cy), (tip + size, cy + size),
              (tip + size + thick, cy + size), (tip + thick, cy), (tip + size + thick, cy - size)]
    reach = size + thick + 2
    canvas.fill(polygon(points), colour, (cx - reach, cy - reach, cx + reach, cy + reach))


def intro_picture():
    canvas = arena_floor(WIDTH, HEIGHT, CELL)
    hero = (330, 245, 112)
    prey = [(575, 215, 42), (660, 318, 30)]
    giant = (850, 95, 150)
    pellets(canvas, 38, [(x, y, r + 20) for x, y, r in [hero, giant] + prey])
    vignette(canvas, 0.25)

    gx, gy, gr = giant
    ball(canvas, gx, gy, gr, from_word(0xE8453CFF))
    eyes(canvas, gx, gy, gr, -0.8, 0.6)
    smile(canvas, gx, gy, gr)

    hx, hy, hr = hero
    ball(canvas, hx, hy, hr, from_word(0x3D8BFFFF))
    eyes(canvas, hx, hy, hr, 1.0, -0.2)
    smile(canvas, hx, hy, hr)

    for (x, y, r), word in zip(prey, (0x59C95BFF, 0xFFC93CFF)):
        ball(canvas, x, y, r, from_word(word))
        eyes(canvas, x, y, r, -1.0, 0.0)
        gasp(canvas, x, y, r)

    # A calm band along the bottom for the introduction's text.
    canvas.fill(box(WIDTH / 2, HEIGHT - 36, WIDTH / 2, 36), (1.0, 1.0, 1.0, 0.72),
                (0, HEIGHT - 72, WIDTH, HEIGHT))
    return canvas


def lane_picture():
    canvas = arena_floor(WIDTH, HEIGHT, CELL)
    vignette(canvas, 0.3)
    canvas.fill(box(WIDTH / 2, LANE, WIDTH / 2, 54), (0.3, 0.55, 0.9, 0.06),
                (0, LANE - 56, WIDTH, LANE + 56))
    for x in range(90, WIDTH, 150):
        chevron(canvas, x, LANE, 22, (0.3, 0.55, 0.9, 0.25))
    return canvas


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "res", "guide")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "guide_intro.png"), intro_picture())
    write_png(os.path.join(folder, "guide.png"), lane_picture())


if __name__ == "__main__":
    main()
