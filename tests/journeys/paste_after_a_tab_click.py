#!/usr/bin/python3
"""Journey: on the sample's second page the symbol tool, a click on -W1 and Ctrl+C (a copy of it
hangs at the cursor), then the third page by a click on its tab, the pointer on the drawing and
Ctrl+V: nothing is placed on any page before the click; the click places one copy where it was,
as one undo step. The tab's click belonged to the tabs: the copy the drawing carried was placed
at the tab's spot (below the page) before, and the paste needed two undo steps."""

import journey


def all_symbols(j):
    return sum(len(j.symbols(p)) for p in j.pages())


def steps(j):
    j.go_to_page("2")
    j.select_symbol("-W1")
    j.key("ctrl+c")
    count, undo = all_symbols(j), j.undo_steps()[0]

    tx, ty, tw, th = j.control_rect("PageTabs -1 2")
    j.click(tx + tw // 2, ty + th // 2)
    j.expect(j.page_number, "3", "the third page by its tab")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("ctrl+v")
    journey.wait_for(lambda: not j.system_variable("InputHeld"), "Ctrl+V handled")
    j.check(all_symbols(j) == count, "placed before the click: %d symbols, %d before" %
            (all_symbols(j), count))

    spot = j.drawing_spot(0.45, 0.45)
    j.glide(*spot)
    j.click()
    j.expect(lambda: all_symbols(j), count + 1, "the click places one copy")
    copy = next(s for s in j.symbols() if str(j.call(s, "IKvnSymbol", "Get_Name")) == "-W1")
    left, top, right, bottom = j.symbol_rect(copy)
    sx0, sy0 = j.screen_point(left, top)
    sx1, sy1 = j.screen_point(right, bottom)
    j.check(min(sx0, sx1) - 40 <= spot[0] <= max(sx0, sx1) + 40 and
            min(sy0, sy1) - 40 <= spot[1] <= max(sy0, sy1) + 40,
            "the copy %r stands away from the click at %r" % ((sx0, sy0, sx1, sy1), spot))
    j.expect(lambda: j.undo_steps()[0], undo + 1, "the paste: one undo step")
    j.key("Escape")
    j.key("ctrl+z")
    j.expect(lambda: all_symbols(j), count, "Ctrl+Z takes the copy back")


journey.run(steps)
