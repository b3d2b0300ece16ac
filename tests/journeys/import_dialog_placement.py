#!/usr/bin/python3
"""Journey: a drawing opened by Ctrl+O three times, its import dialog cancelled each time, then
imported. Each time the dialog must reach the screen, hold the keys and stand centred over the
main window, where a dialog shown first for a moment and then modally used to land at the
screen's corner or, rarely, never show (screenshot each time). Cancel leaves the project as it
was; OK opens the drawing as a project of its own with the drawing on its page."""

import ezdxf

import journey

DIALOG = "^Import DWG/DXF$"
PROGRESS = "^DWG/DXF import$"
WARNINGS = "^Warnings while importing$"
ROUNDS = 3
# How far the dialog's centre may stand from the main window's (a window manager's rounding).
CENTRE_SLACK = 40


def write_drawing(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (300, 150))
    msp.add_circle((150, 75), 40)
    doc.saveas(path)


def active_file(j):
    return str(j.call(j.document(), "IKvnDocument", "Get_FileName"))


def centre(box):
    x, y, w, h = box
    return x + w / 2, y + h / 2


def open_drawing(j, target, round_name):
    j.key("ctrl+o")
    j.answer("^Open")
    j.type_file_name(target)
    j.key("Return")
    dialog = j.answer(DIALOG)
    j.screenshot(round_name + ".png")
    main = j.windows("^MrlCAD - ")[0]
    (dx, dy), (mx, my) = centre(j.geometry(dialog)), centre(j.geometry(main))
    j.check(abs(dx - mx) <= CENTRE_SLACK and abs(dy - my) <= CENTRE_SLACK,
            "%s: the dialog centred over the main window: dialog %r, main window %r" %
            (round_name, j.geometry(dialog), j.geometry(main)))


def steps(j):
    target = j.path("work", "placed.dxf")
    write_drawing(target)
    sample = active_file(j)
    for index in range(ROUNDS):
        open_drawing(j, target, "round%d" % (index + 1))
        j.key("Escape")
        j.wait_window_gone(DIALOG)
        j.expect(lambda: active_file(j), sample, "Cancel leaves the project open as it was")
    open_drawing(j, target, "import")
    j.key("alt+o")
    j.wait_window_gone(DIALOG)
    journey.wait_for(lambda: j.windows(WARNINGS) or
                     (active_file(j) != sample and not j.windows(PROGRESS)),
                     "the import to end")
    if j.windows(WARNINGS):
        j.answer(WARNINGS)
        j.key("Escape")
        j.wait_window_gone(WARNINGS)
    j.expect(lambda: active_file(j) != sample, True, "the drawing opened as a project of its own")
    j.check(not j.call(j.page(), "IKvnPage", "Get_IsEmpty"),
            "the drawing's line and circle on its page")
    j.screenshot("imported.png")


journey.run(steps)
