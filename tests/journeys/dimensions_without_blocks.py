#!/usr/bin/python3
"""Journey: a drawing of nine dimensions (every kind, the linear one four ways) written by ezdxf
without their blocks, as some programs write them (no group 2), opened by File > Open and the
import dialog: every dimension lands on the page as a symbol of its own, drawn from its
definition points: its lines and its measurement as its style writes it (the style's decimal
comma, the radius and diameter signs, degrees), none left out and no warning.

Then the drawings dxflib's writer made (plugins/dxfimport/source/tests/dxflib), each opened the
same way: nine dimensions beside a line and an arc in R2000 and in R12 arrive whole; a dimension
whose text point was left far away makes the drawing that large, and it arrives scaled down with
the warning that says so (the import was refused with "Unexpected error in COM server"); an angle
between parallel lines is left out and named in the warnings (it was an empty symbol)."""

import os
import shutil
import sys

import journey

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "plugins", "dxfimport", "source", "tests"))
import make_fixtures  # noqa: E402  (ezdxf's dimensions, with their blocks or without)

DXFLIB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "plugins",
                      "dxfimport", "source", "tests", "fixtures")

PROGRESS = "^DWG/DXF import$"
WARNINGS = "^Warnings while importing$"
# The measurements, in the order the drawing holds them.
MEASURED = ["40", "30", "44,64", "50", "R15", "\u00d825", "45\u00b0", "90\u00b0", "20"]
# dxflib's: the diameter with a text of its own, two ordinates; R12's style has four decimals
# and a decimal point.
DXFLIB_MEASURED = ["40", "44,64", "50", "45\u00b0", "90\u00b0", "\u00d825 H7", "R15", "20", "15"]
LEFT_OUT = "Dimension 35 (AcDb2LineAngularDimension) left out: its definition points draw nothing"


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


def page_lines_and_arcs(j):
    page = j.page()
    lines = j.items(j.obj(j.call(page, "IKvnFigure", "Get_Lines")))
    arcs = j.items(j.obj(j.call(page, "IKvnFigure", "Get_Arcs")))
    return len(lines), len(arcs)


def import_dxflib(j, name):
    """File > Open of a fixture copied into the work folder; the warnings the import showed (the
    window read, then closed), or None."""
    path = j.path("work", name)
    shutil.copyfile(os.path.join(DXFLIB, name), path)
    before = active_file(j)
    j.import_drawing(path)
    journey.wait_for(lambda: j.windows(WARNINGS) or
                     (active_file(j) != before and not j.windows(PROGRESS)),
                     "the import of %s to end" % name)
    j.check(active_file(j) != before or j.windows(WARNINGS), "%s opened as a project" % name)
    if not j.windows(WARNINGS):
        return None
    j.screenshot(name.replace(".dxf", "-warnings.png"))
    j.answer(WARNINGS)
    shown = j.dialog_text("Memo")
    j.key("Escape")
    j.wait_window_gone(WARNINGS)
    journey.wait_for(lambda: active_file(j) != before and not j.windows(PROGRESS),
                     "the project of %s" % name)
    return [line for line in shown.splitlines() if line.strip()]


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

    for name, measured in (("dxflib_drawing_R2000.dxf", DXFLIB_MEASURED),
                           ("dxflib_drawing_R12.dxf",
                            [m if m != "44,64" else "44.641" for m in DXFLIB_MEASURED])):
        warnings = import_dxflib(j, name)
        j.check(warnings is None, "%s: no warnings shown (%s)" % (name, warnings))
        j.expect(lambda: drawn(j), sorted(((text,), True) for text in measured),
                 "%s: each dimension a symbol with its lines and its measurement" % name)
        j.check(page_lines_and_arcs(j) == (1, 1), "%s: its line and its arc" % name)
        j.screenshot(name.replace(".dxf", ".png"))

    warnings = import_dxflib(j, "dxflib_far_text_R2000.dxf")
    j.check(bool(warnings) and warnings[0].startswith("The drawing is scaled by 1/"),
            "the far text point: the drawing scaled down, told (%s)" % warnings)

    warnings = import_dxflib(j, "dxflib_parallel_R2000.dxf")
    j.check(warnings == [LEFT_OUT], "the angle of parallel lines told left out (%s)" % warnings)
    j.expect(lambda: drawn(j), [(("40",), True)], "the linear dimension, and no empty symbol")
    j.check(page_lines_and_arcs(j) == (1, 1), "the parallel drawing's line and arc")
    j.screenshot("dxflib_parallel_R2000.png")


journey.run(steps)
