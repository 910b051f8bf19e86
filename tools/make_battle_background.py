#!/usr/bin/env python3
"""Writes the battle's background picture, res/skin_bg.png: a light arena floor with a grid.
The battle view repeats it, mirrored, across the whole world, so the picture is symmetric and
seamless both ways, and its sides are powers of two as repeating textures need.

Run from anywhere: python3 tools/make_battle_background.py [output file, default res/skin_bg.png]"""

import os
import sys

from pictures import arena_floor, write_png

SIDE = 256
CELL = 64


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "res", "skin_bg.png")
    write_png(path, arena_floor(SIDE, SIDE, CELL))


if __name__ == "__main__":
    main()
