#!/usr/bin/python3
"""Journey: a lamp placed from the library browser on the second page of the sample, chosen in
the icon view three ways (a click and OK, a double click, Return); the symbol hangs at the
cursor, a click places it as "-P..."; Undo takes it away and Redo (Ctrl+Y) brings it back."""

from collections import Counter

import journey

def new_names(j, before):
    """The names the page has beyond before, counted: a second lamp may take a name the first
    has (the sample names new lamps by their letter alone)."""
    return sorted((Counter(j.symbol_names()) - Counter(before)).elements())


def place_and_check(j, way, before, left):
    """The lamp placed with its click at left (a fraction of the drawing's width): each way
    gets a spot of its own, since the lamps redone before stay where they were placed."""
    j.glide(*j.drawing_spot(left - 0.04, 0.50))
    j.glide(*j.drawing_spot(left - 0.02, 0.45))
    spot = j.drawing_spot(left, 0.40)
    j.click(*spot)
    j.expect(lambda: len(j.symbol_names()), len(before) + 1, way + ": one more symbol")
    added = new_names(j, before)
    j.check(len(added) == 1 and added[0].startswith("-P"),
            "%s: the placed symbol is named %r, not -P..." % (way, added))
    undo, _ = j.undo_steps()
    j.key("Escape")
    j.key("ctrl+z")
    j.expect(j.symbol_names, before, way + ": Undo removes the lamp")
    j.expect(lambda: j.undo_steps()[0], undo - 1, way + ": one step undone")
    j.check(j.undo_steps()[1] >= 1, way + ": Undo leaves nothing to redo")
    j.key("ctrl+y")
    j.expect(lambda: len(j.symbol_names()), len(before) + 1, way + ": Redo brings it back")
    j.expect(lambda: new_names(j, before), added,
             way + ": the same name again")


def steps(j):
    j.go_to_page("2")
    before = j.symbol_names()

    _, box = j.open_symbol_browser()
    lamp = j.choose_in_browser(box, "IEC_LAMP")
    j.click(lamp[0] + lamp[2] // 2, lamp[1] - 20)
    j.click(box[0] + box[2] - 63, box[1] + 48)  # OK
    j.wait_window_gone("^Symbol library")
    place_and_check(j, "click and OK", before, 0.64)
    before = j.symbol_names()

    _, box = j.open_symbol_browser()
    lamp = j.choose_in_browser(box, "IEC_LAMP")
    j.double_click(lamp[0] + lamp[2] // 2, lamp[1] - 20)
    j.wait_window_gone("^Symbol library")
    place_and_check(j, "double click", before, 0.69)
    before = j.symbol_names()

    _, box = j.open_symbol_browser()
    j.choose_in_browser(box, "IEC_LAMP")
    j.key("Return")
    j.wait_window_gone("^Symbol library")
    place_and_check(j, "Return", before, 0.74)


# The floating project tree shows above the drawing's right part, where the third lamp goes.
journey.run(steps, settings=journey.LIBRARY_SETTINGS + "[TreeViewWindow]\nTreeViewOn=No\n")
