#!/usr/bin/env python3
"""Draws the program's splash picture: a small circuit on a blue gradient with the program's name
in stroke letters, written as a 24-bit BMP (the form the splash reads). With "kvndb" it draws the
database editor's logo instead: a table on the green of the editor's window.

    make_splash.py <output file> [kvndb]

Only the standard library: the build runs it, so the picture needs no artwork and no fonts."""

import math
import struct
import sys

WIDTH, HEIGHT = 480, 270

# Stroke letters on a 4 x 6 grid (y downwards): each letter is a list of polylines.
LETTERS = {
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "A": [[(0, 6), (2, 0), (4, 6)], [(1, 3.5), (3, 3.5)]],
    "D": [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.5)], [(1.3, 2.7), (4, 6)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "B": [[(0, 3), (3, 3), (4, 4), (4, 5), (3, 6), (0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3)]],
}


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0, 0, 0)] * width for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            old = self.pixels[y][x]
            a = min(alpha, 1.0)
            self.pixels[y][x] = tuple(int(o + (c - o) * a) for o, c in zip(old, colour))

    def gradient(self, top, bottom):
        for y in range(self.height):
            t = y / (self.height - 1)
            row = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            self.pixels[y] = [row] * self.width

    def line(self, x0, y0, x1, y1, colour, width=1.0):
        # Distance-based coverage gives smooth edges without a rasteriser.
        half = width / 2
        for y in range(int(min(y0, y1) - half - 1), int(max(y0, y1) + half + 2)):
            for x in range(int(min(x0, x1) - half - 1), int(max(x0, x1) + half + 2)):
                d = segment_distance(x + 0.5, y + 0.5, x0, y0, x1, y1)
                self.blend(x, y, colour, half + 0.5 - d)

    def polyline(self, points, colour, width=1.0):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.line(x0, y0, x1, y1, colour, width)

    def circle(self, cx, cy, r, colour, width=1.0, filled=False):
        for y in range(int(cy - r - width), int(cy + r + width) + 2):
            for x in range(int(cx - r - width), int(cx + r + width) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cover = (r + 0.5 - d) if filled else (width / 2 + 0.5 - abs(d - r))
                self.blend(x, y, colour, cover)

    def rect(self, x0, y0, x1, y1, colour, width=1.0):
        self.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)], colour, width)

    def text(self, x, y, word, size, colour, width):
        scale = size / 6
        for letter in word:
            for stroke in LETTERS[letter]:
                self.polyline([(x + px * scale, y + py * scale) for px, py in stroke], colour, width)
            x += 6 * scale

    def bmp(self):
        stride = (self.width * 3 + 3) & ~3
        data = bytearray()
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            data += line + bytes(stride - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(data),
                           2835, 2835, 0, 0)
        return header + info + bytes(data)


def segment_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((px - x0) * dx + (py - y0) * dy) / length))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def draw():
    c = Canvas(WIDTH, HEIGHT)
    c.gradient((18, 46, 92), (6, 16, 40))
    grid = (40, 70, 120)
    for x in range(0, WIDTH, 20):
        c.line(x, 0, x, HEIGHT, grid, 0.6)
    for y in range(0, HEIGHT, 20):
        c.line(0, y, WIDTH, y, grid, 0.6)

    wire, symbol = (120, 200, 255), (255, 214, 90)
    # Two rails with a contact, a coil and a lamp between them.
    c.line(40, 150, 40, 250, wire, 2)
    c.line(440, 150, 440, 250, wire, 2)
    for y in (170, 230):
        c.line(40, y, 150, y, wire, 2)
        c.circle(40, y, 3.5, wire, filled=True)
    # Normally open contact, then the coil.
    c.line(150, 170, 170, 160, symbol, 2.2)
    c.line(172, 170, 260, 170, wire, 2)
    c.rect(260, 160, 300, 180, symbol, 2.2)
    c.line(300, 170, 440, 170, wire, 2)
    c.circle(440, 170, 3.5, wire, filled=True)
    # The lamp on the second rung.
    c.line(150, 230, 260, 230, wire, 2)
    c.circle(280, 230, 12, symbol, 2.2)
    c.line(271.5, 221.5, 288.5, 238.5, symbol, 2)
    c.line(271.5, 238.5, 288.5, 221.5, symbol, 2)
    c.line(292, 230, 440, 230, wire, 2)
    c.circle(440, 230, 3.5, wire, filled=True)

    c.text(58, 52, "MRLCAD", 60, (255, 255, 255), 5)
    c.line(58, 128, 422, 128, symbol, 2)
    return c


def draw_kvndb():
    # The window's client area is one pixel wider and higher than the picture: 312 x 197.
    c = Canvas(311, 196)
    c.gradient((210, 227, 145), (105, 115, 75))
    line, head = (60, 70, 40), (255, 255, 255)
    # A table of four columns and five rows under a heading row.
    c.rect(40, 100, 271, 180, line, 1.5)
    for x in (98, 156, 214):
        c.line(x, 100, x, 180, line, 1)
    for y in (116, 132, 148, 164):
        c.line(40, y, 271, y, line, 1)
    for x in range(41, 271):
        for y in range(101, 116):
            c.blend(x, y, (80, 95, 50), 0.6)
    c.text(62, 28, "KVNDB", 40, head, 4)
    return c


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "kvndb"):
        sys.exit(__doc__)
    picture = draw_kvndb() if len(sys.argv) == 3 else draw()
    with open(sys.argv[1], "wb") as out:
        out.write(picture.bmp())


if __name__ == "__main__":
    main()
