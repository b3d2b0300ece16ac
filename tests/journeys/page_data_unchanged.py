#!/usr/bin/python3
"""Journey: the sample saved by Ctrl+S as it was opened; then page 1, a right click on the
drawing, "Page data...", Return, Ctrl+S: the file holds the same records as before (no empty
page field in the project's head), no undo step came, and the project reopened by a new start
holds them still."""

import os
import re

import journey

STAMP = re.compile(r"'?\d\d-\d\d-\d{4} \d\d:\d\d:\d\d'?")


def records(path):
    """The records of the project file, dates aside."""
    with open(path, encoding="utf-8-sig", errors="replace") as f:
        return [STAMP.sub("<date>", line) for line in f.read().splitlines()]


def save(j):
    saved = os.stat(j.project).st_mtime_ns
    j.key("ctrl+s")
    journey.wait_for(lambda: os.stat(j.project).st_mtime_ns != saved, "Ctrl+S to write the file")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), True, "saved")
    return records(j.project)


def differences(a, b):
    return [(x, y) for x, y in zip(a, b) if x != y][:5] or (len(a), len(b))


def page_data_return(j):
    j.go_to_page("1", key="Prior")
    j.drawing_menu(j.drawing_spot(0.3, 0.6))
    x, y, w, h = j.control_rect("StdPopupMenu PopupPageData")
    j.click(x + w // 2, y + h // 2)
    j.answer("^Options$")
    j.key("Return")
    j.wait_window_gone("^Options$")


def steps(j):
    j.go_to_page("1", key="Prior")
    before = save(j)
    steps_before = str(j.system_variable("UndoSteps"))
    page_data_return(j)
    j.check(str(j.system_variable("UndoSteps")) == steps_before,
            "no undo step: %r, before %r" % (str(j.system_variable("UndoSteps")), steps_before))
    after = save(j)
    j.check(not any(line.startswith('.LocText ""') for line in after),
            "an empty page field in the project's head")
    j.check(after == before, "the file changed: %r" % (differences(before, after),))

    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([j.project])
    j.check(save(j) == before, "the reopened project saved as before")


journey.run(steps)
