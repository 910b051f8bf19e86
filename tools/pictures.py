"""Small pictures for the packaged resources: shapes given as signed distance functions,
painted with edge smoothing onto RGBA canvases, and written as PNG with the standard library
only (zlib), so the generated files depend on nothing outside this folder."""

import math
import struct
import zlib


def clamp(value, low=0.0, high=1.0):
    return low if value < low else high if value > high else value


# Shapes: functions of a point (x, y) in pixels, giving the distance to the shape's edge,
# negative inside.

def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - width / 2


def box(cx, cy, half_width, half_height, corner=0.0):
    def distance(x, y):
        qx = abs(x - cx) - half_width + corner
        qy = abs(y - cy) - half_height + corner
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - corner
    return distance


def segment(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    length_squared = dx * dx + dy * dy or 1.0

    def distance(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / length_squared)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2
    return distance


def polygon(points):
    """A simple polygon given by its corners, in either winding order."""
    def distance(x, y):
        nearest = float("inf")
        inside = False
        count = len(points)
        for i in range(count):
            ax, ay = points[i]
            bx, by = points[(i + 1) % count]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = clamp((wx * ex + wy * ey) / ((ex * ex + ey * ey) or 1.0))
            nearest = min(nearest, math.hypot(wx - t * ex, wy - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -nearest if inside else nearest
    return distance


def wavy_circle(cx, cy, radius, amplitude, waves, turn=0.0):
    """A disc whose edge swings `waves` times around it (gears, spiky viruses, flowers)."""
    def distance(x, y):
        angle = math.atan2(y - cy, x - cx) + turn
        return math.hypot(x - cx, y - cy) - (radius + amplitude * math.cos(waves * angle))
    return distance


def star(cx, cy, outer, inner, corners, turn=-math.pi / 2):
    points = []
    for i in range(corners * 2):
        radius = outer if i % 2 == 0 else inner
        angle = turn + math.pi * i / corners
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(points)


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def clip(shape, mask):
    return lambda x, y: max(shape(x, y), mask(x, y))


# Colours are (r, g, b, a) tuples of floats in 0..1.

def hsv(hue, saturation, value, alpha=1.0):
    hue = (hue % 1.0) * 6.0
    sector = int(hue) % 6
    fraction = hue - int(hue)
    p = value * (1 - saturation)
    q = value * (1 - saturation * fraction)
    t = value * (1 - saturation * (1 - fraction))
    r, g, b = [(value, t, p), (q, value, p), (p, value, t), (p, q, value), (t, p, value),
               (value, p, q)][sector]
    return (r, g, b, alpha)


def from_word(word):
    """A colour from an RGBA word (red in the top byte)."""
    return tuple(((word >> shift) & 0xFF) / 255.0 for shift in (24, 16, 8, 0))


def shade(color, factor):
    r, g, b, a = color
    return (clamp(r * factor), clamp(g * factor), clamp(b * factor), a)


def mix(first, second, amount):
    return tuple(a + (b - a) * amount for a, b in zip(first, second))


def radial_glow(cx, cy, radius, color, power=2.0):
    """A paint whose alpha falls from the centre to nothing at `radius`."""
    r, g, b, a = color

    def paint(x, y):
        falloff = clamp(1.0 - math.hypot(x - cx, y - cy) / radius)
        return (r, g, b, a * falloff ** power)
    return paint


class Canvas:
    """Straight-alpha RGBA pixels, painted shape by shape from back to front."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [(0.0, 0.0, 0.0, 0.0)] * (width * height)

    def fill(self, shape, paint, bounds=None):
        """Paints `shape` with a colour or a function of the point giving one. `bounds`, a
        (left, top, right, bottom) box of pixels that holds the whole shape, saves visiting
        the rest of a large canvas."""
        colour_at = paint if callable(paint) else (lambda x, y: paint)
        left, top, right, bottom = bounds or (0, 0, self.width, self.height)
        columns = range(max(0, int(left)), min(self.width, int(math.ceil(right))))
        for row in range(max(0, int(top)), min(self.height, int(math.ceil(bottom)))):
            y = row + 0.5
            for column in columns:
                x = column + 0.5
                coverage = clamp(0.5 - shape(x, y))
                if coverage > 0.0:
                    self._blend(row * self.width + column, colour_at(x, y), coverage)

    def _blend(self, index, colour, coverage):
        r, g, b, a = colour
        a *= coverage
        if a <= 0.0:
            return
        dr, dg, db, da = self.pixels[index]
        out = a + da * (1 - a)
        keep = da * (1 - a)
        self.pixels[index] = ((r * a + dr * keep) / out, (g * a + dg * keep) / out,
                              (b * a + db * keep) / out, out)

    def fill_disc(self, cx, cy, radius, paint):
        """A disc, visiting only the pixels around it."""
        reach = radius + 2
        self.fill(circle(cx, cy, radius), paint, (cx - reach, cy - reach, cx + reach, cy + reach))

    def fill_grid(self, cell, line_width, colour):
        """Lines every `cell` pixels, those on the border at half their width, so that the
        canvas repeats, plainly or mirrored, without a seam when its sides are multiples of
        `cell`."""
        reach = line_width / 2 + 2
        for x in range(0, self.width + 1, cell):
            self.fill(segment(x, 0, x, self.height, line_width), colour,
                      (x - reach, 0, x + reach, self.height))
        for y in range(0, self.height + 1, cell):
            self.fill(segment(0, y, self.width, y, line_width), colour,
                      (0, y - reach, self.width, y + reach))

    def blit(self, other, left, top):
        for row in range(other.height):
            start = (top + row) * self.width + left
            self.pixels[start:start + other.width] = \
                other.pixels[row * other.width:(row + 1) * other.width]

    def rgba_rows(self):
        for row in range(self.height):
            line = bytearray()
            for r, g, b, a in self.pixels[row * self.width:(row + 1) * self.width]:
                line += bytes(int(round(clamp(c) * 255)) for c in (r, g, b, a))
            yield bytes(line)


# The arena floor's colours, which the battle's background, the tutorial's pictures and the skin
# atlas's background tile share.
ARENA_FLOOR = (0.95, 0.96, 0.97, 1.0)
ARENA_LINE = (0.82, 0.84, 0.87, 1.0)


def arena_floor(width, height, cell):
    """The arena floor: the floor colour with grid lines 2 pixels wide every `cell` pixels."""
    canvas = Canvas(width, height)
    canvas.fill(box(width / 2, height / 2, width / 2, height / 2), ARENA_FLOOR)
    canvas.fill_grid(cell, 2, ARENA_LINE)
    return canvas


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    if distances[0] <= distances[1] and distances[0] <= distances[2]:
        return left
    return up if distances[1] <= distances[2] else up_left


def _filtered(row, previous):
    """The row under each of the five PNG filters; the one with the smallest sum is kept."""
    size = len(row)
    candidates = []
    for kind in range(5):
        out = bytearray([kind])
        for i in range(size):
            left = row[i - 4] if i >= 4 else 0
            up = previous[i]
            up_left = previous[i - 4] if i >= 4 else 0
            predictor = (0, left, up, (left + up) // 2, _paeth(left, up, up_left))[kind]
            out.append((row[i] - predictor) & 0xFF)
        candidates.append(bytes(out))
    return min(candidates, key=lambda line: sum(b if b < 128 else 256 - b for b in line[1:]))


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(path, canvas):
    previous = bytes(canvas.width * 4)
    data = bytearray()
    for row in canvas.rgba_rows():
        data += _filtered(row, previous)
        previous = row
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(_chunk(b"IHDR", header))
        file.write(_chunk(b"IDAT", zlib.compress(bytes(data), 9)))
        file.write(_chunk(b"IEND", b""))


def plist_value(value, indent):
    """XML property-list text of a str, bool, int, float, list or dict (keys kept in order)."""
    pad = "    " * indent
    if isinstance(value, bool):
        return pad + ("<true/>" if value else "<false/>")
    if isinstance(value, int):
        return pad + "<integer>%d</integer>" % value
    if isinstance(value, float):
        return pad + "<real>%s</real>" % repr(value)
    if isinstance(value, str):
        return pad + "<string>%s</string>" % value
    if isinstance(value, list):
        if all(not isinstance(item, (list, dict)) for item in value):
            return pad + "<array>" + "".join(plist_value(item, 0) for item in value) + "</array>"
        inner = "\n".join(plist_value(item, indent + 1) for item in value)
        return pad + "<array>\n" + inner + "\n" + pad + "</array>"
    lines = [pad + "<dict>"]
    for key, item in value.items():
        lines.append(pad + "    <key>%s</key>" % key)
        lines.append(plist_value(item, indent + 1))
    lines.append(pad + "</dict>")
    return "\n".join(lines)


def write_plist(path, value):
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n')
        file.write(plist_value(value, 0))
        file.write("\n</plist>\n")
