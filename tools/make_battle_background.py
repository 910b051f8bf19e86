#!/usr/bin/env python3
"""Writes the battle's background picture, res/skin_bg.png: a light arena floor with a grid.
The battle view repeats it, mirrored, across the whole world, so the picture is symmetric and
seamless both ways, and its sides are powers of two as repeating textures need.

Run from anywhere: python3 tools/make_battle_background.py [output file, default res/skin_bg.png]"""

import os
import sys

from pictures import Canvas, box, write_png

SIDE = 256
CELL = 64
FLOOR = (0.95, 0.96, 0.97, 1.0)
LINE = (0.82, 0.84, 0.87, 1.0)


def background():
    canvas = Canvas(SIDE, SIDE)
    canvas.fill(box(SIDE / 2, SIDE / 2, SIDE / 2, SIDE / 2), FLOOR)
    canvas.fill_grid(CELL, 2, LINE)
    return canvas


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "res", "skin_bg.png")
    write_png(path, background())


if __name__ == "__main__":
    main()
