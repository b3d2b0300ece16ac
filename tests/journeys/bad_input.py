#!/usr/bin/python3
"""Journey: bad input. Options > Page setup... by keys; a scale of 999999999999 typed into the
scale box and OK clicked: a warning names the scale and the whole numbers it takes, and the
dialog stays open; the scale put back, a grid of 99999999999999999999 typed and OK clicked: the
warning names the grid and the lengths it takes, the dialog stays open with the grid as typed;
Esc closes it and the page keeps its scale, grid and snap, with no crash dialog. Last an empty
.PRO opened by File > Open says it is empty, holds no project, and opens nothing."""

import os
import re

import journey

SETUP = "^Options$"
MESSAGE = "^MrlCAD$"  # the title of the program's message boxes and of its crash dialog


def widget_centre(j, name):
    x, y, w, h = (int(v) for v in j.system_variable("WidgetRect " + name))
    return x + w // 2, y + h // 2


def open_page_setup(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+o", "Options", "Page setup...")
    return j.answer(SETUP)


def type_into(j, name, text):
    """A click into the dialog's control, all of its text selected and the text typed over it."""
    j.click(*widget_centre(j, name))
    j.key("ctrl+a")
    j.type(text)
    j.expect(lambda: j.dialog_text(name), text, "%s typed into %s" % (text, name))


def refused(j, wanted):
    """OK clicked: a warning that says wanted comes over the dialog, answered by Return; the
    dialog is still there afterwards."""
    j.click(*widget_centre(j, "SetupButton"))
    j.answer(MESSAGE)
    said = " ".join(str(j.dialog_text("Line%d" % k)) for k in (1,)).strip()
    j.check(said == wanted, "the warning says %r, not %r" % (said, wanted))
    j.key("Return")
    j.wait_window_gone(MESSAGE)
    j.check(j.windows(SETUP), "the page setup closed after the warning")


def no_crash(j, when):
    j.check(not j.windows(MESSAGE), when + ": a message or the crash dialog shows")
    with open(j.path("program.log"), errors="replace") as f:
        log = f.read()
    j.check("Range check error" not in log, when + ": the log holds a range check error")
    j.check(j.process.poll() is None, when + ": the program ended")


def check_page_setup(j):
    before = {"scale": float(j.call(j.page(), "IKvnPage", "Get_Scale")),
              "snap": int(j.system_variable("DiaNormalSnap"))}
    open_page_setup(j)
    grid = j.dialog_text("GridEdit")
    scale = j.dialog_text("PageScaleSelector")
    type_into(j, "PageScaleSelector", "999999999999")
    refused(j, "Scale 1: enter a whole number from 1 to 1000.")
    type_into(j, "PageScaleSelector", scale)
    type_into(j, "GridEdit", "99999999999999999999")
    found = re.fullmatch(r"([\d.]+)mm", grid)
    j.check(found, "the grid shows %r" % grid)
    fine = j.dialog_text("FineSnapEdit")
    refused(j, "Grid: enter a length from %s to 1000.000mm." % fine)
    j.check(j.dialog_text("GridEdit") == "99999999999999999999",
            "the grid is not as typed: %r" % j.dialog_text("GridEdit"))
    j.key("Escape")
    j.wait_window_gone(SETUP)
    no_crash(j, "page setup")

    after = {"scale": float(j.call(j.page(), "IKvnPage", "Get_Scale")),
             "snap": int(j.system_variable("DiaNormalSnap"))}
    j.check(after == before, "the page changed from %r to %r" % (before, after))
    open_page_setup(j)
    j.check((j.dialog_text("GridEdit"), j.dialog_text("PageScaleSelector")) == (grid, scale),
            "the page's grid and scale show %r, not %r" %
            ((j.dialog_text("GridEdit"), j.dialog_text("PageScaleSelector")), (grid, scale)))
    j.key("Escape")
    j.wait_window_gone(SETUP)


def check_empty_project(j):
    empty = j.path("work", "Empty.PRO")
    open(empty, "w").close()
    documents = j.obj(j.call(j.app, "IKvnApplication", "Get_Documents"))
    count = j.call(documents, "Collection", "Count")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("ctrl+o")
    j.answer("^Open")
    j.type_file_name(empty)
    j.key("Return")
    message = j.answer(MESSAGE)
    said = j.dialog_text("Line1")
    j.check(said.startswith(empty + " is empty: it holds no project"),
            "opening the empty file says %r" % said)
    j.key("Return")
    # The main window without an active project has the message's title too.
    journey.wait_for(lambda: message not in j.windows(MESSAGE), "the message gone")
    j.expect(lambda: j.call(documents, "Collection", "Count"), count, "no project opened")
    j.check(not str(j.call(j.document(), "IKvnDocument", "Get_FileName")).endswith("Empty.PRO"),
            "the empty file is the active project")
    j.check(os.path.getsize(empty) == 0, "the empty file was written")


def steps(j):
    check_page_setup(j)
    check_empty_project(j)


journey.run(steps)
