#!/usr/bin/env python3
"""Draws the lobby's sprite frames and packs them into one atlas: res/Common/Common_1.png and
res/Common/Common_1.plist (the sprite-atlas format of engine/README.md).

Every picture is drawn here from plain shapes (rounded panels, discs, rings, bars and a few
simple glyphs); nothing is taken from elsewhere. Run it from anywhere after changing a frame:
    python3 tools/make_lobby_atlas.py
It needs only the Python standard library, and its output is the same on every run.
"""

import math
import os

from pictures import write_plist, write_png

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "res", "Common")
NAME = "Common_1"
ATLAS_WIDTH = 1024
PADDING = 2
SAMPLES = 3  # per axis, for smooth edges

# Colours (r, g, b, a).
WHITE = (255, 255, 255, 255)
PANEL = (244, 239, 228, 255)
PANEL_EDGE = (170, 140, 100, 255)
DARK = (60, 60, 66, 235)
GRAY = (150, 150, 150, 255)
LIGHT_GRAY = (214, 214, 214, 255)
BLUE = (52, 130, 220, 255)
RED = (214, 66, 58, 255)
YELLOW = (246, 196, 48, 255)
GREEN = (70, 184, 90, 255)
ORANGE = (240, 140, 30, 255)
GOLD = (232, 186, 60, 255)
SILVER = (192, 198, 206, 255)
BRONZE = (196, 124, 70, 255)
PURPLE = (150, 80, 200, 255)
CYAN = (70, 200, 220, 255)


# ---- shapes: each is a function (x, y) -> bool over the frame's own pixels, y downward ----

def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def ring(cx, cy, outer, inner):
    return lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def segment(ax, ay, bx, by, half_width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def arc(cx, cy, outer, inner, start_degrees, end_degrees):
    def inside(x, y):
        if not ring(cx, cy, outer, inner)(x, y):
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start_degrees <= angle <= end_degrees
    return inside


# ---- pictures: lists of (shape, colour) painted in order ----

def panel(w, h, radius, fill, edge=None, edge_width=3):
    layers = [(rounded_rect(0, 0, w - 1, h - 1, radius), edge or fill)]
    if edge:
        e = edge_width
        layers.append((rounded_rect(e, e, w - 1 - e, h - 1 - e, max(1, radius - e)), fill))
    return layers


def outline(w, h, radius, colour, width):
    outer = rounded_rect(0, 0, w - 1, h - 1, radius)
    inner = rounded_rect(width, width, w - 1 - width, h - 1 - width, max(1, radius - width))
    return [(minus(outer, inner), colour)]


def dot(size, colour):
    c = (size - 1) / 2
    return [(disc(c, c, size / 2 - 0.5), colour)]


def medal(size, colour):
    c = (size - 1) / 2
    return [(disc(c, c, size / 2 - 0.5), colour),
            (ring(c, c, size / 2 - 5, size / 2 - 8), WHITE)]


def badge(size, colour, points):
    c = (size - 1) / 2
    star = []
    for k in range(points * 2):
        radius = (size * 0.3) if k % 2 == 0 else (size * 0.14)
        angle = math.pi * k / points - math.pi / 2
        star.append((c + radius * math.cos(angle), c + radius * math.sin(angle)))
    shield = polygon([(4, 6), (size - 5, 6), (size - 5, size * 0.55), (c, size - 4),
                      (4, size * 0.55)])
    return [(shield, colour), (polygon(star), WHITE)]


def frames():
    """Every frame: (name, width, height, layers)."""
    s = 64
    c = (s - 1) / 2
    listed = [
        # Named by the screens.
        ("Loading.png", 64, 64, [(arc(31.5, 31.5, 30, 22, 0, 300), WHITE)]),
        ("alertBg.png", 80, 80, panel(80, 80, 18, DARK)),
        ("loading_progress.png", 600, 24, panel(600, 24, 11, GREEN)),
        ("empty.png", 40, 40, panel(40, 40, 8, (255, 255, 255, 70), (255, 255, 255, 160), 2)),
        ("grayBg.png", 60, 60, panel(60, 60, 14, (90, 90, 96, 230))),
        ("kuang.png", 40, 40, outline(40, 40, 8, GOLD, 4)),
        ("Button_small_blue.png", 60, 60, panel(60, 60, 14, BLUE, (30, 90, 170, 255))),
        ("Button_small_red.png", 60, 60, panel(60, 60, 14, RED, (160, 40, 36, 255))),
        ("Button_yellow.png", 60, 60, panel(60, 60, 14, YELLOW, (200, 150, 20, 255))),
        ("dan_legendary.png", 80, 80, badge(80, ORANGE, 6)),
        ("dan_king.png", 80, 80, badge(80, PURPLE, 6)),
        ("dan_master.png", 80, 80, badge(80, RED, 5)),
        ("dan_diamonds.png", 80, 80, badge(80, CYAN, 5)),
        ("dan_platinum.png", 80, 80, badge(80, (120, 200, 190, 255), 5)),
        ("dan_gold.png", 80, 80, badge(80, GOLD, 4)),
        ("dan_silver.png", 80, 80, badge(80, SILVER, 4)),
        ("dan_bronze.png", 80, 80, badge(80, BRONZE, 4)),
        ("icon_1.png", 48, 48, medal(48, GOLD)),
        ("icon_2.png", 48, 48, medal(48, SILVER)),
        ("icon_3.png", 48, 48, medal(48, BRONZE)),
        ("shop_gray_dot.png", 16, 16, dot(16, GRAY)),
        ("shop_green_dot.png", 16, 16, dot(16, GREEN)),
        ("shop_goods_effect_di.png", 160, 160, [(disc(79.5, 79.5, 79), (255, 255, 255, 120)),
                                               (disc(79.5, 79.5, 60), (255, 255, 255, 170))]),
        ("xuanKuang.png", 60, 50, panel(60, 50, 10, (230, 214, 180, 255))),
        ("gray.png", 60, 60, panel(60, 60, 14, LIGHT_GRAY)),
        ("selectFrame.png", 120, 120, outline(120, 120, 16, ORANGE, 6)),
        ("btn_refresh.png", 48, 48, [(arc(23.5, 23.5, 20, 13, 40, 360), WHITE),
                                     (polygon([(30, 8), (44, 14), (32, 24)]), WHITE)]),
        ("icon_llipsis.png", 48, 48, [(union(disc(10, 24, 5), disc(24, 24, 5), disc(38, 24, 5)),
                                       WHITE)]),
        ("prompt_green.png", 20, 20, dot(20, GREEN)),
        ("prompt_gray.png", 20, 20, dot(20, GRAY)),
        ("prompt_red.png", 20, 20, dot(20, RED)),
        ("skinItemBg.png", 120, 120, panel(120, 120, 18, LIGHT_GRAY, GRAY, 3)),
        # The documents' own look.
        ("panel_bg.png", 80, 80, panel(80, 80, 22, PANEL, PANEL_EDGE, 4)),
        ("panel_title.png", 80, 60, panel(80, 60, 16, (84, 120, 180, 255))),
        ("cell_bg.png", 60, 60, panel(60, 60, 14, (255, 250, 240, 255), (214, 196, 160, 255), 2)),
        ("button_green.png", 60, 60, panel(60, 60, 14, GREEN, (40, 130, 60, 255))),
        ("button_gray.png", 60, 60, panel(60, 60, 14, GRAY, (110, 110, 110, 255))),
        ("tab_normal.png", 60, 60, panel(60, 60, 12, (120, 150, 190, 255))),
        ("tab_selected.png", 60, 60, panel(60, 60, 12, ORANGE, (190, 100, 20, 255))),
        ("btn_close.png", 56, 56, [(disc(27.5, 27.5, 27), RED),
                                   (union(segment(17, 17, 38, 38, 4), segment(38, 17, 17, 38, 4)),
                                    WHITE)]),
        ("portrait_bg.png", 100, 100, [(disc(49.5, 49.5, 49), LIGHT_GRAY),
                                       (disc(49.5, 38, 18), GRAY),
                                       (polygon([(18, 90), (30, 64), (69, 64), (81, 90)]), GRAY)]),
        ("red_dot.png", 24, 24, dot(24, RED)),
        ("bar_bg.png", 40, 20, panel(40, 20, 9, (70, 60, 50, 255))),
        ("bar_fill.png", 400, 20, panel(400, 20, 9, YELLOW)),
        ("switch_box.png", 48, 48, outline(48, 48, 8, GRAY, 4)),
        ("switch_on.png", 48, 48, [(union(segment(10, 25, 20, 36, 4), segment(20, 36, 39, 12, 4)),
                                    GREEN)]),
        ("arrow_down.png", 32, 20, [(polygon([(2, 2), (30, 2), (16, 18)]), (90, 70, 50, 255))]),
        ("coin.png", 32, 32, medal(32, GOLD)),
        ("gem.png", 32, 32, [(polygon([(16, 2), (30, 14), (16, 30), (2, 14)]), CYAN)]),
        ("star.png", 32, 32, [(polygon([(16 + 14 * math.cos(math.pi * k / 5 - math.pi / 2) *
                                         (1 if k % 2 == 0 else 0.45),
                                         16 + 14 * math.sin(math.pi * k / 5 - math.pi / 2) *
                                         (1 if k % 2 == 0 else 0.45)) for k in range(10)]),
                               ORANGE)]),
        ("plus.png", 48, 48, [(union(segment(24, 8, 24, 40, 5), segment(8, 24, 40, 24, 5)),
                               WHITE)]),
        ("check_box.png", 36, 36, outline(36, 36, 6, GRAY, 3)),
        ("check_mark.png", 36, 36, [(union(segment(8, 18, 15, 26, 3), segment(15, 26, 29, 9, 3)),
                                     GREEN)]),
        ("reward_coin.png", 64, 64, [(disc(24, 38, 20), GOLD), (disc(40, 28, 20), YELLOW),
                                     (ring(40, 28, 14, 10), WHITE)]),
        ("received_mark.png", 60, 60, [(ring(29.5, 29.5, 28, 23), GREEN),
                                       (union(segment(17, 30, 26, 40, 4),
                                              segment(26, 40, 43, 20, 4)), GREEN)]),
        ("can_receive.png", 48, 48, [(disc(23.5, 23.5, 23), ORANGE),
                                     (union(segment(23.5, 10, 23.5, 28, 3.5),
                                            disc(23.5, 36, 3.5)), WHITE)]),
        ("sex_icon.png", 24, 24, [(ring(10, 14, 8, 5), BLUE), (segment(15, 9, 21, 3, 2), BLUE)]),
        ("icon_info.png", s, s, [(disc(c, 22, 12), WHITE),
                                 (polygon([(12, 58), (20, 38), (44, 38), (52, 58)]), WHITE)]),
        ("icon_skin.png", s, s, [(disc(c, c, 26), WHITE), (disc(c - 8, c - 8, 8), BLUE)]),
        ("icon_setting.png", s, s, [(ring(c, c, 24, 10), WHITE)] +
         [(segment(c, c, c + 28 * math.cos(math.pi * k / 4), c + 28 * math.sin(math.pi * k / 4),
                   5), WHITE) for k in range(8)] + [(disc(c, c, 9), (0, 0, 0, 0))]),
        ("icon_shop.png", s, s, [(rounded_rect(10, 22, 53, 56, 6), WHITE),
                                 (ring(c, 22, 14, 9), WHITE)]),
        ("icon_sign.png", s, s, [(rounded_rect(8, 12, 55, 56, 6), WHITE),
                                 (rounded_rect(8, 12, 55, 24, 4), RED),
                                 (rounded_rect(16, 32, 26, 42, 2), GRAY),
                                 (rounded_rect(37, 32, 47, 42, 2), GRAY)]),
        ("icon_music.png", s, s, [(disc(20, 48, 9), WHITE), (disc(46, 42, 9), WHITE),
                                  (segment(28, 48, 28, 14, 3), WHITE),
                                  (segment(54, 42, 54, 8, 3), WHITE),
                                  (segment(28, 14, 54, 8, 4), WHITE)]),
        ("voice_wave.png", 12, 40, panel(12, 40, 5, WHITE)),
    ]
    return listed


def paint(width, height, layers):
    """RGBA rows of one frame; later layers cover earlier ones, a clear colour cuts."""
    pixels = bytearray(width * height * 4)
    step = 1.0 / SAMPLES
    offsets = [step / 2 + i * step - 0.5 for i in range(SAMPLES)]
    for y in range(height):
        for x in range(width):
            colour = [0.0, 0.0, 0.0, 0.0]
            for shape, rgba in layers:
                covered = sum(1 for dy in offsets for dx in offsets if shape(x + dx, y + dy))
                if covered == 0:
                    continue
                share = covered / (SAMPLES * SAMPLES)
                if rgba[3] == 0:
                    colour[3] *= 1.0 - share
                    continue
                alpha = rgba[3] / 255.0 * share
                for k in range(3):
                    colour[k] = rgba[k] * alpha + colour[k] * (1.0 - alpha)
                colour[3] = alpha + colour[3] * (1.0 - alpha)
            base = (y * width + x) * 4
            if colour[3] > 0:
                # Straight alpha: the mixed colour is divided back by its coverage.
                for k in range(3):
                    pixels[base + k] = min(255, round(colour[k] / max(colour[3], 1e-6)
                                                      if colour[3] < 1 else colour[k]))
                pixels[base + 3] = min(255, round(colour[3] * 255))
    return pixels


def pack(listed):
    """Shelf packing, tallest first: {name: (x, y, w, h)} and the picture's height."""
    order = sorted(listed, key=lambda frame: (-frame[2], -frame[1], frame[0]))
    places = {}
    x = y = shelf = 0
    for name, width, height, _ in order:
        if x + width > ATLAS_WIDTH:
            x, y, shelf = 0, y + shelf + PADDING, 0
        places[name] = (x, y, width, height)
        x += width + PADDING
        shelf = max(shelf, height)
    return places, y + shelf


class _Picture:
    """RGBA bytes in rows, in the shape the shared PNG writer takes."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self._pixels = width, height, pixels

    def rgba_rows(self):
        for y in range(self.height):
            yield bytes(self._pixels[y * self.width * 4:(y + 1) * self.width * 4])


def main():
    listed = frames()
    names = [frame[0] for frame in listed]
    assert len(names) == len(set(names)), "a frame name is listed twice"
    places, height = pack(listed)
    atlas = bytearray(ATLAS_WIDTH * height * 4)
    for name, width, frame_height, layers in listed:
        x0, y0, _, _ = places[name]
        pixels = paint(width, frame_height, layers)
        for y in range(frame_height):
            start = ((y0 + y) * ATLAS_WIDTH + x0) * 4
            atlas[start:start + width * 4] = pixels[y * width * 4:(y + 1) * width * 4]
    os.makedirs(OUT_DIR, exist_ok=True)
    write_png(os.path.join(OUT_DIR, NAME + ".png"), _Picture(ATLAS_WIDTH, height, atlas))
    entries = {name: {"rect": list(places[name]), "rotated": False} for name in sorted(places)}
    write_plist(os.path.join(OUT_DIR, NAME + ".plist"),
                {"texture": NAME + ".png", "frames": entries})
    print("%d frames in %d x %d" % (len(listed), ATLAS_WIDTH, height))


if __name__ == "__main__":
    main()
