#!/usr/bin/python3
"""Journey: the status line's placement hint shows while a lamp from the library browser hangs at
the cursor on the second page of the sample, and goes when the placing ends: by Esc, and by Esc
and Undo of the lamp a click placed. Once it stayed, and the status line went on telling of a
placement that was over."""

import journey

HINT = "Magnetic placement of the Symbol"
SETTINGS = journey.LIBRARY_SETTINGS + "[TreeViewWindow]\nTreeViewOn=No\n"


def panel(j):
    return j.control_text("StatusBarPanel3")[0]


def steps(j):
    j.go_to_page("2")
    before = j.symbol_names()
    for way, left in (("Esc", 0.62), ("Undo", 0.70)):
        j.take_from_browser("IEC_LAMP")
        j.glide(*j.drawing_spot(left - 0.02, 0.45))
        j.glide(*j.drawing_spot(left, 0.40))
        j.expect(lambda: panel(j).startswith(HINT), True, way + ": the hint while placing")
        if way == "Esc":
            j.key("Escape")
        else:
            # The click places a lamp and another hangs at the cursor until Esc; Undo after it.
            j.click()
            j.expect(lambda: len(j.symbol_names()), len(before) + 1, way + ": the lamp placed")
            j.key("Escape")
            j.key("ctrl+z")
            j.expect(j.symbol_names, before, way + ": Undo takes the lamp")
        # The hint goes with the placing, also while the pointer moves on.
        j.glide(*j.drawing_spot(left + 0.02, 0.45))
        j.glide(*j.drawing_spot(left + 0.04, 0.50))
        j.expect(lambda: HINT in panel(j), False, way + ": the hint gone")
        j.check(j.symbol_names() == before, way + ": the page's symbols are %r" % j.symbol_names())


journey.run(steps, settings=SETTINGS)
