#!/usr/bin/python3
"""Journey: the sample's fifth page dragged by its tab onto the first page's tab, then Ctrl+Z and
Ctrl+Y: the tabs follow the page order at once, each time. The undo put the pages back in order
while the tabs still read "5 1 2 3 4" until another tab was clicked."""

import journey


def tabs(j):
    return j.control_text("PageTabs")[0].split("|")


def steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    before = j.page_order()
    j.check(before == ["1", "2", "3", "4", "5"], "the sample's pages: %r" % before)
    j.check(tabs(j) == before, "the tabs before: %r" % tabs(j))
    undo = j.undo_steps()[0]
    j.drag(j.page_tab_centre(4), j.page_tab_centre(0))
    moved = ["5", "1", "2", "3", "4"]
    j.expect(lambda: j.page_order(), moved, "the fifth page dragged in front of the first")
    j.expect(lambda: tabs(j), moved, "the tabs after the drag")
    j.expect(lambda: j.undo_steps()[0], undo + 1, "the drag: one undo step")

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("ctrl+z")
    j.expect(lambda: j.page_order(), before, "Ctrl+Z puts the pages back")
    j.expect(lambda: tabs(j), before, "the tabs follow the undo")
    j.key("ctrl+y")
    j.expect(lambda: j.page_order(), moved, "Ctrl+Y moves the page again")
    j.expect(lambda: tabs(j), moved, "the tabs follow the redo")


journey.run(steps)
