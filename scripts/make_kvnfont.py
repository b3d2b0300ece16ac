#!/usr/bin/env python3
"""Builds data/KVNFONT.DAT, the program's stroke font, from the Hershey fonts.

Run by hand after installing hershey-fonts-data; the generated file is committed, so neither the
build nor the program needs the package.  Usage: scripts/make_kvnfont.py [hershey-folder] [out]

Outline entries: (1, n) + n points = polyline, (2, r) + centre = circle.  Font units: X in 1/24 of
the character width, Y in 1/32 of the height, (0, 0) at the start of the base line, X -6..30 and
Y -8..40.  Letters with diacritics are composed from their base letter and drawn marks.
"""
import os
import sys

HERSHEY = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts"
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "data", "KVNFONT.DAT")

BASE_Y = 9          # Hershey base line of the simplex fonts
CAP = 21            # Hershey cap height
KY = 32.0 / CAP     # font units per Hershey unit upwards
KD = 8.0 / 7.0      # descenders are pressed into the 8 units below the base line
KX = 24.0 / (0.66 * CAP)
XMIN, XMAX, YMIN, YMAX = -6, 30, -8, 40


def read_jhf(path):
    glyphs = []
    with open(path, "r", encoding="latin-1") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        count = int(line[5:8])
        data = line[8:]
        while len(data) < 2 * count and i < len(lines):
            data += lines[i]
            i += 1
        pairs = [(ord(data[k]) - 82, ord(data[k + 1]) - 82) for k in range(0, 2 * count, 2)]
        left, right = pairs[0]
        strokes, cur = [], []
        for k in range(1, len(pairs)):
            if data[2 * k:2 * k + 2] == " R":
                if cur:
                    strokes.append(cur)
                cur = []
            else:
                cur.append(pairs[k])
        if cur:
            strokes.append(cur)
        glyphs.append((left, right, strokes))
    return glyphs


def to_units(strokes):
    """Hershey strokes (Y down, centred) to font-unit strokes as floats."""
    out = []
    for s in strokes:
        pts = []
        for x, y in s:
            fy = (BASE_Y - y) * (KY if y <= BASE_Y else KD)
            pts.append((12 + x * KX, fy))
        out.append(pts)
    return fit(out)


def fit(strokes):
    """Narrows a glyph that would leave the X range."""
    xs = [p[0] for s in strokes for p in s]
    if not xs:
        return strokes
    lo, hi = min(xs), max(xs)
    if lo >= XMIN and hi <= XMAX:
        return strokes
    mid = (lo + hi) / 2
    k = min((XMAX - XMIN) / (hi - lo), 1.0)
    return [[(12 + (x - mid) * k, y) for x, y in s] for s in strokes]


def transform(strokes, sx=1.0, sy=1.0, dx=0.0, dy=0.0):
    return [[(x * sx + dx, y * sy + dy) for x, y in s] for s in strokes]


def extent(strokes):
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    return min(xs), max(xs), min(ys), max(ys)


class Glyph:
    def __init__(self, strokes=None, circles=None):
        self.strokes = strokes or []
        self.circles = circles or []   # (cx, cy, r, filled)

    def plus(self, other):
        return Glyph(self.strokes + other.strokes, self.circles + other.circles)

    def entries(self):
        out = []
        for s in self.strokes:
            pts = [(clamp(round(x), XMIN, XMAX), clamp(round(y), YMIN, YMAX)) for x, y in s]
            # Neighbouring points that fell together are one point.
            dedup = [pts[0]]
            for p in pts[1:]:
                if p != dedup[-1]:
                    dedup.append(p)
            if len(dedup) == 1:
                dedup.append(dedup[0])
            while dedup:
                part, dedup = dedup[:120], dedup[119:] if len(dedup) > 120 else []
                out.append((1, len(part)))
                out.extend(part)
        for cx, cy, r, filled in self.circles:
            out.append((-2 if filled else 2, r))
            out.append((clamp(round(cx), XMIN, XMAX), clamp(round(cy), YMIN, YMAX)))
        return out


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


# ---- marks, drawn in font units around (0, 0): upwards from 0, below the base line for the
# hooks.  Placed at the glyph's middle, above its top.
MARKS = {
    "grave": [[(2, 0), (-2, 5)]],
    "acute": [[(-2, 0), (2, 5)]],
    "circumflex": [[(-4, 0), (0, 5), (4, 0)]],
    "tilde": [[(-5, 1), (-3, 4), (-1, 3), (1, 1), (3, 0), (5, 3)]],
    "diaeresis": [[(-4, 2), (-4, 3)], [(4, 2), (4, 3)]],
    "macron": [[(-5, 2), (5, 2)]],
    "breve": [[(-4, 5), (-3, 2), (0, 0), (3, 2), (4, 5)]],
    "dot": [[(0, 2), (0, 3)]],
    "caron": [[(-4, 5), (0, 0), (4, 5)]],
    "doubleacute": [[(-4, 0), (-2, 5)], [(2, 0), (4, 5)]],
    "ring": None,  # a circle
    "cedilla": [[(0, 0), (0, -3), (2, -4), (2, -6), (-1, -7)]],
    "ogonek": [[(1, 0), (-1, -3), (0, -6), (3, -7)]],
    "commabelow": [[(0, -2), (0, -4), (-1, -7)]],
}


def mark_glyph(name, base):
    lo, hi, ylo, yhi = extent(base.strokes)
    mid = (lo + hi) / 2
    top = max(yhi, 21) + 3
    if name == "ring":
        return Glyph([], [(mid, min(top + 2, YMAX - 2), 2, False)])
    if name == "cedilla" or name == "commabelow":
        return Glyph(transform(MARKS[name], dx=mid, dy=0))
    if name == "ogonek":
        return Glyph(transform(MARKS[name], dx=hi - 2, dy=0))
    if top + 5 > YMAX:
        top = YMAX - 5
    return Glyph(transform(MARKS[name], dx=mid, dy=top))


def main():
    roman = read_jhf(os.path.join(HERSHEY, "rowmans.jhf"))
    greek = read_jhf(os.path.join(HERSHEY, "greeks.jhf"))
    font = {}
    for i, (_, _, strokes) in enumerate(roman):
        font[32 + i] = Glyph(to_units(strokes))

    def g(ch):
        return font[ord(ch)]

    # Greek: the simplex Greek letters stand at the Latin letters' places in alphabet order.
    caps = [c for c in range(0x391, 0x3AA) if c != 0x3A2]
    smalls = [c for c in range(0x3B1, 0x3CA) if c != 0x3C2]
    for i, code in enumerate(caps):
        font[code] = Glyph(to_units(greek[33 + i][2]))
    for i, code in enumerate(smalls):
        font[code] = Glyph(to_units(greek[65 + i][2]))
    font[0x3C2] = font[0x3C3]
    font[0x2126] = font[0x3A9]
    font[0xB5] = font[0x3BC]

    def compose(base, *marks):
        out = Glyph(base.strokes, base.circles)
        for m in marks:
            out = out.plus(mark_glyph(m, base))
        return out

    def without_dot(ch):
        # i and j carry their dot as the last, shortest stroke.
        strokes = sorted(g(ch).strokes, key=len)
        return Glyph([s for s in g(ch).strokes if s is not strokes[0]])

    dotless_i = without_dot("i")
    dotless_j = without_dot("j")
    font[0x131] = dotless_i
    font[0x237] = dotless_j

    letters = {
        "A": "ÀÁÂÃÄ", "C": "Ç", "E": "ÈÉÊË", "I": "ÌÍÎÏ", "N": "Ñ", "O": "ÒÓÔÕÖ", "U": "ÙÚÛÜ",
        "Y": "Ý", "a": "àáâãä", "c": "ç", "e": "èéêë", "n": "ñ", "o": "òóôõö", "u": "ùúûü",
        "y": "ýÿ",
    }
    marks_of = {"À": "grave", "Á": "acute", "Â": "circumflex", "Ã": "tilde", "Ä": "diaeresis",
                "Ç": "cedilla", "È": "grave", "É": "acute", "Ê": "circumflex", "Ë": "diaeresis",
                "Ì": "grave", "Í": "acute", "Î": "circumflex", "Ï": "diaeresis", "Ñ": "tilde",
                "Ò": "grave", "Ó": "acute", "Ô": "circumflex", "Õ": "tilde", "Ö": "diaeresis",
                "Ù": "grave", "Ú": "acute", "Û": "circumflex", "Ü": "diaeresis", "Ý": "acute",
                "à": "grave", "á": "acute", "â": "circumflex", "ã": "tilde", "ä": "diaeresis",
                "ç": "cedilla", "è": "grave", "é": "acute", "ê": "circumflex", "ë": "diaeresis",
                "ñ": "tilde", "ò": "grave", "ó": "acute", "ô": "circumflex", "õ": "tilde",
                "ö": "diaeresis", "ù": "grave", "ú": "acute", "û": "circumflex",
                "ü": "diaeresis", "ý": "acute", "ÿ": "diaeresis"}
    for base, chars in letters.items():
        for ch in chars:
            font[ord(ch)] = compose(g(base), marks_of[ch])
    for ch, m in {"ì": "grave", "í": "acute", "î": "circumflex", "ï": "diaeresis"}.items():
        font[ord(ch)] = compose(dotless_i, m)
    font[ord("Å")] = compose(g("A"), "ring")
    font[ord("å")] = compose(g("a"), "ring")

    # Latin Extended-A: base letter and mark by name.
    ext = {
        0x100: ("A", "macron"), 0x101: ("a", "macron"), 0x102: ("A", "breve"),
        0x103: ("a", "breve"), 0x104: ("A", "ogonek"), 0x105: ("a", "ogonek"),
        0x106: ("C", "acute"), 0x107: ("c", "acute"), 0x108: ("C", "circumflex"),
        0x109: ("c", "circumflex"), 0x10A: ("C", "dot"), 0x10B: ("c", "dot"),
        0x10C: ("C", "caron"), 0x10D: ("c", "caron"), 0x10E: ("D", "caron"),
        0x10F: ("d", "caron"), 0x112: ("E", "macron"), 0x113: ("e", "macron"),
        0x114: ("E", "breve"), 0x115: ("e", "breve"), 0x116: ("E", "dot"), 0x117: ("e", "dot"),
        0x118: ("E", "ogonek"), 0x119: ("e", "ogonek"), 0x11A: ("E", "caron"),
        0x11B: ("e", "caron"), 0x11C: ("G", "circumflex"), 0x11D: ("g", "circumflex"),
        0x11E: ("G", "breve"), 0x11F: ("g", "breve"), 0x120: ("G", "dot"), 0x121: ("g", "dot"),
        0x122: ("G", "cedilla"), 0x123: ("g", "acute"), 0x124: ("H", "circumflex"),
        0x125: ("h", "circumflex"), 0x128: ("I", "tilde"), 0x129: ("ı", "tilde"),
        0x12A: ("I", "macron"), 0x12B: ("ı", "macron"), 0x12C: ("I", "breve"),
        0x12D: ("ı", "breve"), 0x12E: ("I", "ogonek"), 0x12F: ("i", "ogonek"),
        0x130: ("I", "dot"), 0x134: ("J", "circumflex"), 0x135: ("ȷ", "circumflex"),
        0x136: ("K", "cedilla"), 0x137: ("k", "cedilla"), 0x139: ("L", "acute"),
        0x13A: ("l", "acute"), 0x13B: ("L", "cedilla"), 0x13C: ("l", "cedilla"),
        0x13D: ("L", "caron"), 0x13E: ("l", "caron"), 0x143: ("N", "acute"),
        0x144: ("n", "acute"), 0x145: ("N", "cedilla"), 0x146: ("n", "cedilla"),
        0x147: ("N", "caron"), 0x148: ("n", "caron"), 0x14C: ("O", "macron"),
        0x14D: ("o", "macron"), 0x14E: ("O", "breve"), 0x14F: ("o", "breve"),
        0x150: ("O", "doubleacute"), 0x151: ("o", "doubleacute"), 0x154: ("R", "acute"),
        0x155: ("r", "acute"), 0x156: ("R", "cedilla"), 0x157: ("r", "cedilla"),
        0x158: ("R", "caron"), 0x159: ("r", "caron"), 0x15A: ("S", "acute"),
        0x15B: ("s", "acute"), 0x15C: ("S", "circumflex"), 0x15D: ("s", "circumflex"),
        0x15E: ("S", "cedilla"), 0x15F: ("s", "cedilla"), 0x160: ("S", "caron"),
        0x161: ("s", "caron"), 0x162: ("T", "cedilla"), 0x163: ("t", "cedilla"),
        0x164: ("T", "caron"), 0x165: ("t", "caron"), 0x168: ("U", "tilde"),
        0x169: ("u", "tilde"), 0x16A: ("U", "macron"), 0x16B: ("u", "macron"),
        0x16C: ("U", "breve"), 0x16D: ("u", "breve"), 0x16E: ("U", "ring"),
        0x16F: ("u", "ring"), 0x170: ("U", "doubleacute"), 0x171: ("u", "doubleacute"),
        0x172: ("U", "ogonek"), 0x173: ("u", "ogonek"), 0x174: ("W", "circumflex"),
        0x175: ("w", "circumflex"), 0x176: ("Y", "circumflex"), 0x177: ("y", "circumflex"),
        0x178: ("Y", "diaeresis"), 0x179: ("Z", "acute"), 0x17A: ("z", "acute"),
        0x17B: ("Z", "dot"), 0x17C: ("z", "dot"), 0x17D: ("Z", "caron"), 0x17E: ("z", "caron"),
    }
    for code, (base, m) in ext.items():
        font[code] = compose(font[ord(base)], m)

    # Letters with a bar or stroke through them.
    def with_strokes(base, *strokes):
        return Glyph(base.strokes + [list(s) for s in strokes], base.circles)

    def stem_x(ch):
        return extent(g(ch).strokes)[0]

    lx = stem_x("L")
    font[0x141] = with_strokes(g("L"), [(lx - 4, 10), (lx + 7, 20)])
    llx = (extent(g("l").strokes)[0] + extent(g("l").strokes)[1]) / 2
    font[0x142] = with_strokes(g("l"), [(llx - 5, 12), (llx + 5, 20)])
    dx = stem_x("D")
    font[0xD0] = with_strokes(g("D"), [(dx - 4, 16), (dx + 6, 16)])
    font[0x110] = font[0xD0]
    dlo, dhi, _, _ = extent(g("d").strokes)
    font[0x111] = with_strokes(g("d"), [(dhi - 6, 28), (dhi + 3, 28)])
    hx = stem_x("H")
    hlo, hhi, _, _ = extent(g("H").strokes)
    font[0x126] = with_strokes(g("H"), [(hlo - 3, 26), (hhi + 3, 26)])
    font[0x127] = with_strokes(g("h"), [(stem_x("h") - 4, 28), (stem_x("h") + 5, 28)])
    tlo, thi, _, _ = extent(g("T").strokes)
    font[0x166] = with_strokes(g("T"), [((tlo + thi) / 2 - 5, 16), ((tlo + thi) / 2 + 5, 16)])
    font[0x167] = with_strokes(g("t"), [((tlo + thi) / 2 - 5, 10), ((tlo + thi) / 2 + 5, 10)])
    olo, ohi, oylo, oyhi = extent(g("O").strokes)
    font[0xD8] = with_strokes(g("O"), [(olo, oylo - 2), (ohi, oyhi + 2)])
    olo, ohi, oylo, oyhi = extent(g("o").strokes)
    font[0xF8] = with_strokes(g("o"), [(olo, oylo - 2), (ohi, oyhi + 2)])

    # Pairs of letters squeezed into one character.
    def pair(a, b):
        sa = transform(a.strokes, sx=0.6, dx=-1)
        sb = transform(b.strokes, sx=0.6, dx=11)
        return Glyph(sa + sb)

    font[0xC6] = pair(g("A"), g("E"))
    font[0xE6] = pair(g("a"), g("e"))
    font[0x152] = pair(g("O"), g("E"))
    font[0x153] = pair(g("o"), g("e"))
    font[0x132] = pair(g("I"), g("J"))
    font[0x133] = pair(g("i"), g("j"))
    font[0x149] = pair(g("'"), g("n"))
    font[0x13F] = with_strokes(g("L"), [(stem_x("L") + 10, 15), (stem_x("L") + 10, 16)])
    font[0x140] = with_strokes(g("l"), [(llx + 6, 15), (llx + 6, 16)])
    nlo, nhi, _, _ = extent(g("n").strokes)
    font[0x14B] = with_strokes(g("n"), [(nhi, 0), (nhi, -5), (nhi - 3, -8), (nhi - 6, -8)])
    Nlo, Nhi, _, _ = extent(g("N").strokes)
    font[0x14A] = with_strokes(g("N"), [(Nhi, 0), (Nhi, -5), (Nhi - 3, -8), (Nhi - 6, -8)])
    font[0x138] = Glyph(transform(g("K").strokes, sy=21.0 / 32.0))
    font[0x17F] = Glyph([max(g("f").strokes, key=len)])
    # Sharp s, thorn and eth drawn from strokes.
    font[0xDF] = Glyph([[(4, 0), (4, 26), (6, 30), (10, 32), (14, 31), (16, 28), (16, 25),
                         (13, 22), (10, 21), (15, 19), (18, 15), (18, 6), (15, 1), (11, 0),
                         (8, 1)]])
    font[0xDE] = Glyph([[(4, 0), (4, 32)], [(4, 25), (14, 25), (18, 22), (18, 14), (14, 10),
                                             (4, 10)]])
    font[0xFE] = Glyph([[(4, -8), (4, 32)], [(4, 17), (7, 20), (11, 21), (15, 19), (17, 15),
                                              (17, 6), (15, 2), (11, 0), (7, 1), (4, 4)]])
    font[0xF0] = Glyph([[(6, 30), (14, 24)], [(9, 32), (15, 26), (18, 18), (18, 8), (16, 3),
                                               (12, 0), (8, 0), (4, 3), (3, 8), (4, 14),
                                               (8, 18), (13, 18), (17, 14)]])

    # Latin-1 signs.
    def raised(glyph, k=0.5, dy=14):
        return Glyph(transform(glyph.strokes, sx=k, sy=k, dx=12 * (1 - k), dy=dy))

    def turned(glyph):
        lo, hi, ylo, yhi = extent(glyph.strokes)
        return Glyph(transform(glyph.strokes, sx=-1, sy=-1, dx=lo + hi, dy=ylo + yhi - 11))

    font[0xA0] = font[0x20]
    font[0xA1] = turned(g("!"))
    font[0xBF] = turned(g("?"))
    font[0xA2] = with_strokes(g("c"), [(11, -3), (11, 25)])
    font[0xA3] = Glyph([[(17, 28), (14, 32), (10, 32), (7, 29), (7, 4), (4, 0), (18, 0)],
                        [(3, 16), (14, 16)]])
    font[0xA4] = Glyph([[(4, 6), (7, 9)], [(20, 6), (17, 9)], [(4, 24), (7, 21)],
                        [(20, 24), (17, 21)]], [(12, 15, 6, False)])
    font[0xA5] = with_strokes(g("Y"), [(5, 12), (19, 12)], [(5, 7), (19, 7)])
    font[0xA6] = Glyph([[(12, -6), (12, 10)], [(12, 18), (12, 34)]])
    font[0xA7] = Glyph(transform(g("S").strokes, sx=0.6, sy=0.55, dx=4.8, dy=14) +
                       transform(g("S").strokes, sx=0.6, sy=0.55, dx=4.8, dy=0))
    font[0xA8] = Glyph(transform(MARKS["diaeresis"], dx=12, dy=27))
    font[0xA9] = Glyph(transform(g("c").strokes, sx=0.55, sy=0.55, dx=5.4, dy=9),
                       [(12, 16, 12, False)])
    font[0xAE] = Glyph(transform(g("R").strokes, sx=0.4, sy=0.4, dx=7.2, dy=10),
                       [(12, 16, 12, False)])
    font[0xAA] = raised(g("a")).plus(Glyph([[(6, 12), (18, 12)]]))
    font[0xBA] = raised(g("o")).plus(Glyph([[(6, 12), (18, 12)]]))
    font[0xAB] = Glyph([[(10, 21), (4, 12), (10, 3)], [(18, 21), (12, 12), (18, 3)]])
    font[0xBB] = Glyph([[(6, 21), (12, 12), (6, 3)], [(14, 21), (20, 12), (14, 3)]])
    font[0xAC] = Glyph([[(2, 16), (22, 16), (22, 8)]])
    font[0xAD] = font[ord("-")]
    font[0xAF] = Glyph(transform(MARKS["macron"], dx=12, dy=32))
    font[0xB0] = Glyph([], [(12, 28, 3, False)])
    font[0xB1] = Glyph([[(12, 26), (12, 8)], [(2, 17), (22, 17)], [(2, 2), (22, 2)]])
    font[0xB2] = raised(g("2"))
    font[0xB3] = raised(g("3"))
    font[0xB9] = raised(g("1"))
    font[0xB4] = Glyph(transform(MARKS["acute"], dx=12, dy=27))
    font[0xB6] = Glyph([[(12, 0), (12, 32), (20, 32)], [(17, 32), (17, 0)],
                        [(12, 32), (7, 31), (4, 28), (4, 23), (7, 19), (12, 18)]])
    font[0xB7] = Glyph([[(12, 15), (12, 16)]])
    font[0xB8] = Glyph(transform(MARKS["cedilla"], dx=12))
    for code, (num, den) in {0xBC: ("1", "4"), 0xBD: ("1", "2"), 0xBE: ("3", "4")}.items():
        font[code] = Glyph(transform(g(num).strokes, sx=0.4, sy=0.45, dx=-1, dy=17) +
                           transform(g(den).strokes, sx=0.4, sy=0.45, dx=13, dy=0) +
                           [[(2, 2), (22, 30)]])
    font[0xD7] = Glyph([[(4, 6), (20, 22)], [(20, 6), (4, 22)]])
    font[0xF7] = Glyph([[(2, 14), (22, 14)], [(12, 21), (12, 22)], [(12, 6), (12, 7)]])

    # Typographic signs and the marker shapes.
    font[0x2013] = Glyph([[(0, 14), (24, 14)]])
    font[0x2014] = Glyph([[(-6, 14), (30, 14)]])
    font[0x2018] = Glyph([[(13, 32), (11, 29), (11, 26)]])
    font[0x2019] = Glyph([[(13, 32), (13, 29), (11, 26)]])
    font[0x201C] = Glyph([[(9, 32), (7, 29), (7, 26)], [(17, 32), (15, 29), (15, 26)]])
    font[0x201D] = Glyph([[(9, 32), (9, 29), (7, 26)], [(17, 32), (17, 29), (15, 26)]])
    font[0x2022] = Glyph([], [(12, 14, 3, True)])
    font[0x2026] = Glyph([[(2, 0), (2, 1)], [(12, 0), (12, 1)], [(22, 0), (22, 1)]])
    font[0x20AC] = Glyph([[(20, 28), (16, 32), (11, 32), (7, 28), (5, 20), (5, 12), (7, 4),
                           (11, 0), (16, 0), (20, 4)], [(1, 19), (14, 19)], [(1, 13), (14, 13)]])
    font[0x25A1] = Glyph([[(2, 0), (22, 0), (22, 24), (2, 24), (2, 0)]])
    font[0x25B5] = Glyph([[(4, 4), (20, 4), (12, 18), (4, 4)]])

    lines = []
    for code in sorted(font):
        lines.append("%04X" % code)
        for x, y in font[code].entries():
            lines.append(" %d %d" % (x, y))
    with open(OUT, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    print("%d characters written to %s" % (len(font), OUT))


if __name__ == "__main__":
    main()
