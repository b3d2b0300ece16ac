#!/usr/bin/python3
"""Journey: a drawing of nine dimensions (every kind, the linear one four ways) written by ezdxf
without their blocks, as some programs write them (no group 2), opened by File > Open and the
import dialog: every dimension lands on the page as a symbol of its own, drawn from its
definition points: its lines and its measurement as its style writes it (the style's decimal
comma, the radius and diameter signs, degrees), none left out and no warning."""

import os
import sys

import journey

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "plugins", "dxfimport", "source", "tests"))
import make_fixtures  # noqa: E402  (ezdxf's dimensions, with their blocks or without)

PROGRESS = "^DWG/DXF import$"
WARNINGS = "^Warnings while importing$"
# The measurements, in the order the drawing holds them.
MEASURED = ["40", "30", "44,64", "50", "R15", "\u00d825", "45\u00b0", "90\u00b0", "20"]


def active_file(j):
    return str(j.call(j.document(), "IKvnDocument", "Get_FileName"))


def drawn(j):
    """Each symbol of the page: the texts and the number of lines of its library type."""
    found = []
    for s in j.symbols():
        kind = j.obj(j.call(s, "IKvnSymbol", "Get_LibType"))
        texts = j.items(j.obj(j.call(kind, "IKvnFigure", "Get_Texts")))
        lines = j.items(j.obj(j.call(kind, "IKvnFigure", "Get_Lines")))
        found.append((tuple(sorted(str(j.call(t, "IKvnText", "Get_Text")) for t in texts)),
                      len(lines) > 0))
    return sorted(found)


def steps(j):
    path = j.path("work", "dimensions.dxf")
    make_fixtures.dimensions(False).saveas(path)
    before = active_file(j)
    j.import_drawing(path)
    journey.wait_for(lambda: active_file(j) != before and not j.windows(PROGRESS),
                     "the import of the dimensions to end")
    j.expect(lambda: drawn(j), sorted(((text,), True) for text in MEASURED),
             "each dimension a symbol with its lines and its measurement")
    j.check(not j.windows(WARNINGS), "no warnings shown")
    j.screenshot("dimensions.png")


journey.run(steps)
