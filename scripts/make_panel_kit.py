#!/usr/bin/env python3
"""Writes the panel designer's kit into a program folder at build time: the module database
Tessaro/TessaroModules.sqlite (generic breakers, residual-current devices and their pairs,
inserts, extras, panels of one to four rows and of two columns, fuse inserts, the group tables;
the devices name the library's single-line symbols, found by file name in the symbol folder)
and the pictures of Tessaro/Images (small 24-bit bitmaps of our own).

    scripts/make_panel_kit.py <program folder>
"""
import os
import sqlite3
import struct
import sys

out = sys.argv[1]
kit = os.path.join(out, "Tessaro")
images = os.path.join(kit, "Images")
os.makedirs(images, exist_ok=True)
os.makedirs(os.path.join(kit, "Symbols"), exist_ok=True)


def bitmap(name, width, height, colour, frame=(0, 0, 0)):
    """A 24-bit bitmap: a filled box with a frame."""
    row = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        line = bytearray()
        for x in range(width):
            edge = x in (0, width - 1) or y in (0, height - 1)
            r, g, b = frame if edge else colour
            line += bytes((b, g, r))
        pixels += line + bytes(row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(os.path.join(images, name), "wb") as f:
        f.write(header + info + pixels)


# Letters of 3 x 5 dots for the device pictures' marks.
FONT = {"M": "101111101101101", "C": "111100100100111", "B": "110101110101110",
        "R": "110101110101101", "D": "110101101101110", "F": "111100110100100",
        "S": "111100111001111", "X": "101101010101101", "E": "111100110100111"}


def device(name, width, height, colour, mark):
    """A device seen from the front: a frame, terminals at the top, the handle and its kind
    written below them; the lower half keeps the face's colour, by which a module's picture is
    found on the screen."""
    pixels = [[colour] * width for _ in range(height)]

    def box(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                pixels[y][x] = c

    dark, grey = (40, 40, 40), (150, 150, 150)
    for x in range(3, width - 5, 9):
        box(x, 4, x + 5, 9, grey)
    box(width // 2 - 3, 13, width // 2 + 3, 24, dark)
    left = (width - (4 * len(mark) - 1) * 2) // 2
    for i, letter in enumerate(mark):
        bits = FONT[letter]
        for k, bit in enumerate(bits):
            if bit == "1":
                x, y = left + (4 * i + k % 3) * 2, 27 + (k // 3) * 2
                box(x, y, x + 2, y + 2, dark)
    for x in range(width):
        pixels[0][x] = pixels[height - 1][x] = dark
    for y in range(height):
        pixels[y][0] = pixels[y][width - 1] = dark
    write_bitmap(name, width, height, pixels)


def write_bitmap(name, width, height, pixels):
    """A 24-bit bitmap of rows of (r, g, b), the top row first."""
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for line in reversed(pixels):
        packed = b"".join(bytes((b, g, r)) for r, g, b in line)
        data += packed + bytes(row - len(packed))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(images, name), "wb") as f:
        f.write(header + info + data)


for name, size, colour in [
        ("Background.bmp", (64, 64), (236, 236, 236)), ("W4P.bmp", (72, 90), (200, 200, 200)),
        ("W4.bmp", (72, 90), (210, 210, 210)), ("W3.bmp", (54, 90), (210, 210, 210)),
        ("W2.bmp", (36, 90), (210, 210, 210)), ("W1.bmp", (18, 90), (210, 210, 210)),
        ("PowerIn.bmp", (36, 36), (250, 220, 60)), ("UnknownPicture.bmp", (18, 90), (255, 0, 255)),
        ("Dot.bmp", (5, 5), (0, 0, 0)), ("Transparent.bmp", (18, 18), (255, 255, 255)),
        ("TSR_Empty05.bmp", (9, 90), (240, 240, 240)), ("Empty1.bmp", (18, 90), (240, 240, 240)),
        ("Empty2.bmp", (36, 90), (240, 240, 240)), ("Empty3.bmp", (54, 90), (240, 240, 240)),
        ("Empty4.bmp", (72, 90), (240, 240, 240)), ("Empty5.bmp", (90, 90), (240, 240, 240)),
        ("Empty6.bmp", (108, 90), (240, 240, 240)), ("MCB1.bmp", (18, 90), (245, 245, 245)),
        ("MCB3.bmp", (54, 90), (245, 245, 245)), ("RCD2.bmp", (36, 90), (230, 240, 255)),
        ("RCD4.bmp", (72, 90), (230, 240, 255)), ("Insert.bmp", (18, 90), (255, 240, 220)),
        ("Extra.bmp", (36, 36), (220, 255, 220)), ("Panel.bmp", (90, 90), (180, 180, 190)),
        ("grp_mcb.bmp", (32, 32), (245, 245, 245)), ("grp_rcd.bmp", (32, 32), (230, 240, 255))]:
    bitmap(name, *size, colour)
# The modules' own pictures, drawn over the plain boxes above.
for name, size, colour, mark in [
        ("MCB1.bmp", (18, 90), (245, 245, 245), "B"), ("MCB3.bmp", (54, 90), (245, 245, 245), "MCB"),
        ("RCD2.bmp", (36, 90), (230, 240, 255), "RC"), ("RCD4.bmp", (72, 90), (230, 240, 255), "RCD"),
        ("Insert.bmp", (18, 90), (255, 240, 220), "S")]:
    device(name, *size, colour, mark)

db_file = os.path.join(kit, "TessaroModules.sqlite")
if os.path.exists(db_file):
    os.remove(db_file)
db = sqlite3.connect(db_file)
roles = ["MANUFACTOR", "COMPFUNCTION", "AMPS", "DESCRIPTION", "TYPE", "PANELTYPE", "EAN",
         "PANELDESCRIPTION", "MODULES", "PHASES", "PANELROWS", "SYMBOLSIZE", "ADJUSTMENT",
         "MECHTYPE", "KELSING", "REFID", "REFTEMP", "POWERMODULE", "MODULMAXTEMP", "AMPSD30",
         "POWERPANEL", "MODULMAXTEMPTERM", "POWERMODULECONST", "CALCCODE", "POWERMODULEPRPOLE",
         "POWERMODULENPOLE", "IMAGE", "COMPTYPE", "IP", "WEIGHT"]
db.execute("CREATE TABLE Modules (%s)" % ", ".join("TSR_%s TEXT" % r for r in roles))
rows = []


def add(**v):
    rows.append(tuple(v.get(r.lower(), "") for r in roles))


ean = 4011000
for poles, phases in ((1, "1"), (3, "3")):
    for amps in (6, 10, 13, 16, 20, 25, 32):
        ean += 1
        add(manufactor="Arkwell", compfunction="MCB", amps=str(amps),
            description="Circuit breaker %d-pole B%d" % (poles, amps), type="B%d" % amps,
            paneltype="B%d" % amps, ean=str(ean), modules=str(poles), phases=phases,
            refid="F", reftemp="30", powermodule="2.1", modulmaxtemp="55", calccode="C1",
            image="MCB%d.bmp" % poles, comptype="MCB", ip="IP20", weight="0.12",
            kelsing="SLD_QF.SYM")
for poles, phases in ((2, "1+N"), (4, "3+N")):
    for amps in (25, 40, 63):
        ean += 1
        add(manufactor="Brannholt", compfunction="RCD", amps=str(amps),
            description="Residual-current device %d-pole %d A 30 mA" % (poles, amps),
            type="RCD%d" % amps, paneltype="RCD%d" % amps, ean=str(ean), modules=str(poles),
            phases=phases, refid="F", reftemp="30", powermodule="3.5", modulmaxtemp="55",
            calccode="C2", image="RCD%d.bmp" % poles, comptype="RCD", ip="IP20", weight="0.25",
            mechtype="TSR_RCD%d.SYM" % poles, kelsing="SLD_RCD.SYM")
# Combined breaker and residual-current pairs, and inserts of half a module.
for amps in (10, 16):
    ean += 1
    add(manufactor="Brannholt", compfunction="FB", amps=str(amps),
        description="Combined breaker B%d with residual-current device" % amps,
        type="FB%d" % amps, paneltype="FB%d" % amps, ean=str(ean), modules="2", phases="1+N",
        refid="F", reftemp="30", powermodule="4.5", modulmaxtemp="55", calccode="C3",
        image="RCD2.bmp", comptype="FB", ip="IP20", weight="0.2", kelsing="SLD_RCBO.SYM")
ean += 1
add(manufactor="Corvane", compfunction="S", amps="", description="Blank insert",
    type="S05", paneltype="S05", ean=str(ean), modules="0.5", phases="", image="Insert.bmp",
    comptype="S", weight="0.01")
for name in ("LAMP", "SOCKET", "METER"):
    ean += 1
    add(manufactor="Delmarin", compfunction="EXTRA_" + name, amps="", description=name.title(),
        type=name, paneltype=name, ean=str(ean), modules="2", image="Extra.bmp",
        comptype="EXTRA", weight="0.3")
for rows_text, modules, size in (("1", "12", "300X250X100"), ("2", "24", "300X400X100"),
                                 ("3", "36", "450X600X140"), ("4", "48", "600X800X160"),
                                 ("2:2", "48", "600X400X140")):
    ean += 1
    add(manufactor="Estrel", compfunction="PANEL", amps="63", description="Enclosure " + size,
        type="E" + rows_text.replace(":", "x"), paneltype="E" + rows_text.replace(":", "x"),
        ean=str(ean), paneldescription="Enclosure %s rows" % rows_text, modules=modules,
        panelrows=rows_text, symbolsize=size, powerpanel="25", image="Panel.bmp",
        comptype="PANEL", ip="IP40", weight="4.5",
        mechtype={"1": "TSR_E1.SYM", "2:2": "TSR_E2x2.SYM"}.get(rows_text, ""))
# Fuse inserts, the second module a combined breaker asks for; last, so the earlier keys stay.
for amps in (6, 10, 16):
    ean += 1
    add(manufactor="Corvane", compfunction="S", amps=str(amps),
        description="Fuse insert %d A" % amps, type="FI%d" % amps, paneltype="FI%d" % amps,
        ean=str(ean), modules="0", phases="", reftemp="30", powermodule="0.5", modulmaxtemp="55",
        image="Insert.bmp", comptype="S", weight="0.01", mechtype="KvnTsr_0_5M.SYM",
        kelsing="SLD_FUSE.SYM")
db.executemany("INSERT INTO Modules VALUES (%s)" % ",".join("?" * len(roles)), rows)
db.execute("CREATE TABLE TsrGroupMenu (GROUP_ID TEXT, DESCRIPTION TEXT, IMAGE TEXT, "
           "GROUP_REF_ID TEXT)")
db.execute("CREATE TABLE TsrGroupText (LANG_CODE TEXT, GROUP_ID TEXT, DESCRIPTION TEXT)")
db.executemany("INSERT INTO TsrGroupMenu VALUES (?,?,?,?)",
               [("MCB", "Breakers", "grp_mcb", "F"), ("RCD", "Residual-current devices",
                                                      "grp_rcd", "F")])
db.executemany("INSERT INTO TsrGroupText VALUES (?,?,?)",
               [("UK", "MCB", "Circuit breaker"), ("UK", "RCD", "Residual-current device"),
                ("DK", "MCB", "Automatsikring"), ("DK", "RCD", "Fejlstrømsafbryder")])
db.commit()
db.close()
