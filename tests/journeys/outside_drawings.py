#!/usr/bin/python3
"""Journey: three drawings another program wrote (LibreCAD's part library, package
librecad-data) opened by hand through File > Open and the import dialog: an electrical symbol (a
lamp small enough for the import to ask its scale, with a solid hatch the import leaves out and
says so), a sheet with texts and the largest drawing of the library. Each lands on the page of a
project of its own with the line segments, arcs, texts and symbols ezdxf reads in the file
(main/dwg/import/tests/outside_counts.py counts them as the import makes them), checked over the
bus, with a screenshot of each page."""

import os
import subprocess

import journey

LIBRARY = "/usr/share/librecad/library"
DRAWINGS = (
    ("lamp", "elektro/lamp/hl_23.dxf"),
    ("sheet", "sheets/A4_1_text.dxf"),
    ("largest", "sheets/A0H.dxf"),
)
DIALOG = "^Import DWG/DXF$"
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


def active_file(j):
    return str(j.call(j.document(), "IKvnDocument", "Get_FileName"))


def arrived(j):
    """Line segments, arcs, texts and symbols of the current page."""
    segments = sum(max(0, len(points) - 1) for points in j.lines())
    arcs = j.obj(j.call(j.page(), "IKvnFigure", "Get_Arcs"))
    return {"segments": segments, "arcs": len(j.items(arcs)), "texts": len(j.texts()),
            "symbols": len(j.symbols())}


def steps(j):
    for name, drawing in DRAWINGS:
        path = os.path.join(LIBRARY, drawing)
        want = held(path)
        before = active_file(j)
        j.menu_item("alt+f", "File", "Open")
        j.answer("^Open")
        j.type_file_name(path)
        j.key("Return")
        j.answer(DIALOG)
        j.key("Return")
        j.wait_window_gone(DIALOG)
        warned = []

        def settled():
            # A small drawing asks its scale (the proposal kept); warnings wait to be read.
            if j.windows(SCALE):
                j.answer(SCALE)
                j.screenshot(name + "_scale.png")
                j.key("Return")
                j.wait_window_gone(SCALE)
            if j.windows(WARNINGS):
                warned.append(True)
                j.screenshot(name + "_warnings.png")
                j.answer(WARNINGS)
                j.key("Escape")
                j.wait_window_gone(WARNINGS)
            return active_file(j) != before and not j.windows(PROGRESS)

        journey.wait_for(settled, "the import of " + drawing + " to end")
        j.expect(lambda: {k: v for k, v in arrived(j).items() if v or want.get(k)},
                 {k: want.get(k, 0) for k in ("segments", "arcs", "texts", "symbols")
                  if want.get(k)},
                 "what " + drawing + " holds on the page")
        if want.get("HATCH"):
            j.check(warned, "the hatch of %s left out with a word" % drawing)
        j.screenshot(name + ".png")


journey.run(steps)
