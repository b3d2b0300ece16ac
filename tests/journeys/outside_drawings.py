#!/usr/bin/python3
"""Journey: three drawings another program wrote (LibreCAD's part library, package
librecad-data) opened by hand through File > Open and the import dialog: an electrical symbol (a
lamp small enough for the import to ask its scale, with a solid hatch the import leaves out and
says so), a sheet with texts and the largest drawing of the library. Each lands on the page of a
project of its own, inside the frame of the smallest sheet that holds it, with the line segments,
arcs, texts and symbols ezdxf reads in the file (main/dwg/import/tests/outside_counts.py counts
them as the import makes them), checked over the bus, with a screenshot of each page. Then a
drawing written as another program writes it, a block whose attributes name it and remark on
it inserted twice: two symbols named by their attributes, each holding its remark."""

import os
import re
import subprocess

import ezdxf

import journey

LIBRARY = "/usr/share/librecad/library"
# Name, file, whether the import asks its scale (a drawing below 105 mm each way), the sheet
# whose frame holds it.
DRAWINGS = (
    ("lamp", "elektro/lamp/hl_23.dxf", True, "A4v"),
    ("sheet", "sheets/A4_1_text.dxf", False, "A4v"),
    ("largest", "sheets/A0H.dxf", False, "A3"),
)
ATTRIBUTE_BLOCKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "main",
                                "dwg", "import", "tests", "attribute_blocks.py")
SHEETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "ISOA.PDT")
SCALE = "^Import scale$"
PROGRESS = "^DWG/DXF import$"
WARNINGS = "^Warnings while importing$"
COUNTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "main", "dwg",
                      "import", "tests", "outside_counts.py")


def held(path):
    """What the import makes of the file's model space, as ezdxf reads it."""
    line = subprocess.run(["/usr/bin/python3", COUNTS, path], check=True, capture_output=True,
                          text=True).stdout.strip()
    counts = {}
    for part in line.split("\t", 1)[1].split():
        kind, _, number = part.partition("=")
        counts[kind] = int(number)
    return counts


def stroke_font_draws(char):
    """As the import's StrokeFontDraws: Latin to Latin Extended-B, Greek, the ohm sign."""
    code = ord(char)
    return code < 0x250 or 0x370 <= code < 0x400 or code == 0x2126


def warned_of(path):
    """Whether the import has a word to say of the file: a hatch it leaves out, or a text of
    characters the stroke font lacks."""
    doc = ezdxf.readfile(path)
    for e in doc.entitydb.values():
        kind = e.dxftype()
        if kind == "HATCH":
            return True
        if kind in ("TEXT", "ATTRIB", "ATTDEF"):
            text = e.dxf.get("text", "")
        elif kind == "MTEXT":
            text = e.plain_text()
        else:
            continue
        # The \U+XXXX escapes of the file, which this ezdxf leaves as they are.
        text = re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
        if not all(stroke_font_draws(c) for c in text):
            return True
    return False


def active_file(j):
    return str(j.call(j.document(), "IKvnDocument", "Get_FileName"))


def arrived(j):
    """Line segments, arcs, texts and symbols of the current page."""
    segments = sum(max(0, len(points) - 1) for points in j.lines())
    arcs = j.obj(j.call(j.page(), "IKvnFigure", "Get_Arcs"))
    return {"segments": segments, "arcs": len(j.items(arcs)), "texts": len(j.texts()),
            "symbols": len(j.symbols())}


def frames():
    """The shipped sheets: name to (width, height) and the frame (left, bottom, right, top)."""
    sizes = {}
    with open(SHEETS, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            if key.startswith("Size"):
                name, *numbers = value.split(",")
                w, h, left, bottom, right, top = (abs(int(n)) for n in numbers)
                sizes[name] = (w, h), (left, bottom, w - right, h - top)
                # Turned: the top margin on the left, the left one at the bottom.
                sizes[name + "v"] = (h, w), (top, left, h - bottom, w - right)
    return sizes


def placement(j):
    """The page's sheet, and whether its lines, arcs and symbols lie inside the sheet's frame
    (the frame on paper, the objects at the page's scale)."""
    setup = j.obj(j.call(j.page(), "IKvnPage", "Get_PageSetup"))
    sheet = str(j.call(setup, "IKvnPageSetup", "Get_SizeName")).split("|")[0]
    scale = float(j.call(j.page(), "IKvnPage", "Get_Scale"))
    left, top, right, bottom = (int(v) * scale for v in j.call(j.page(), "IKvnPage", "PageRect", 2))
    frame = frames().get(sheet, ((0, 0), (0, 0, 0, 0)))[1]
    inside = (left >= frame[0] and bottom >= frame[1] and right <= frame[2] and top <= frame[3])
    return sheet, inside


def symbols_with_fields(j):
    """Each symbol of the page: its name and its data fields, name and value."""
    found = []
    for s in j.symbols():
        fields = j.obj(j.call(s, "IKvnSymbol", "Get_Datafields"))
        found.append((str(j.call(s, "IKvnSymbol", "Get_Name")),
                      tuple((str(j.call(f, "IKvnDatafield", "Get_FieldName")),
                             str(j.call(f, "IKvnDatafield", "Get_Text"))) for f in j.items(fields))))
    return sorted(found)


def steps(j):
    for name, drawing, asks_scale, sheet in DRAWINGS:
        path = os.path.join(LIBRARY, drawing)
        want = held(path)
        before = active_file(j)
        j.import_drawing(path)
        warns = warned_of(path)
        if asks_scale:
            # The proposal kept.
            j.answer(SCALE)
            j.screenshot(name + "_scale.png")
            j.key("Return")
            j.wait_window_gone(SCALE)
        if warns:
            # The run ends on its warnings, shown until read.
            j.answer(WARNINGS)
            j.screenshot(name + "_warnings.png")
            j.key("Escape")
            j.wait_window_gone(WARNINGS)
        journey.wait_for(lambda: active_file(j) != before and not j.windows(PROGRESS),
                         "the import of " + drawing + " to end")
        j.expect(lambda: {k: v for k, v in arrived(j).items() if v or want.get(k)},
                 {k: want.get(k, 0) for k in ("segments", "arcs", "texts", "symbols")
                  if want.get(k)},
                 "what " + drawing + " holds on the page")
        j.expect(lambda: placement(j), (sheet, True),
                 drawing + " on the smallest sheet that holds it, inside its frame")
        j.screenshot(name + ".png")

    # A block whose attribute definitions name, type and remark on it, inserted twice, as
    # another program writes it: two named symbols, each with its remark, nothing loose.
    coils = j.path("coils.dxf")
    subprocess.run(["/usr/bin/python3", ATTRIBUTE_BLOCKS, coils], check=True)
    before = active_file(j)
    j.import_drawing(coils)
    journey.wait_for(lambda: active_file(j) != before and not j.windows(PROGRESS),
                     "the import of coils.dxf to end")
    j.expect(lambda: symbols_with_fields(j),
             [("-K1", (("REMARK", "spare"),)), ("-K2", (("REMARK", "reserve"),))],
             "the coils named by their attributes, each with its remark")
    j.check(not j.texts(), "no attribute left loose on the page: %s" % j.texts())
    j.screenshot("coils.png")


journey.run(steps)
