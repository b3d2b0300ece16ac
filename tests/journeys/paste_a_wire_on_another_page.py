#!/usr/bin/python3
"""Journey: with the line tool a wire of the sample's second page chosen by a click on it and
copied by Ctrl+C, the third page shown by a click on its tab, Ctrl+V and clicks on that page;
then the same with the symbol -K1 and the symbol tool. A wire's paste ends as a symbol's: each
click places one copy where it was, as one undo step of its own, until Esc; after Esc a click
places nothing."""

import journey


def settled(j):
    """Back once the click's handler has ended."""
    journey.wait_for(lambda: not j.system_variable("InputHeld"), "the click's handler to end")


def chosen_line(j):
    line = j.call(j.select_status(), "IKvnSelectStatus", "Get_CurLine")
    return None if line == "/" else line


def paste_clicks(j, what, count):
    """Ctrl+V on the third page, two clicks and Esc, then a last click: what count gives after
    each, and the undo steps the clicks made."""
    j.click(*j.page_tab_centre(2))
    j.expect(j.page_number, "3", "the third page by its tab")
    before = count()
    undo = j.undo_steps()[0]
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("ctrl+v")
    settled(j)
    j.check(count() == before, "Ctrl+V placed a %s before the click" % what)
    for n, spot in enumerate(((0.4, 0.3), (0.6, 0.7)), start=1):
        j.glide(*j.drawing_spot(*spot))
        j.click()
        j.expect(lambda: j.undo_steps()[0], undo + n, "click %d of the %s's paste: one step" %
                 (n, what))
        settled(j)
        j.check(count() == before + n, "click %d of the %s's paste left %d copies" %
                (n, what, count() - before))
    j.key("Escape")
    settled(j)
    j.glide(*j.drawing_spot(0.3, 0.6))
    j.click()
    settled(j)
    j.check(count() == before + 2, "a click after Esc placed another %s: %d copies" %
            (what, count() - before))
    j.check(j.undo_steps()[0] == undo + 2, "the click after Esc made a step: %r" %
            (j.undo_steps(),))


def steps(j):
    j.go_to_page("2")
    # A horizontal wire of two points: the click on its middle finds it and nothing else.
    wires = [p for p in j.lines() if len(p) == 2 and p[0][1] == p[1][1] and
             abs(p[1][0] - p[0][0]) >= 20000]
    j.check(wires, "the sample's second page has a straight horizontal wire: %r" % j.lines())
    (x0, y0), (x1, _) = wires[0]
    # The symbol tool first and a click on free paper: the line tool's key then chooses the tool
    # without drawing, and a click on the wire chooses it.
    j.release_objects()
    j.glide(*j.drawing_spot(0.9, 0.9))
    j.key("s")
    j.click()
    j.key("l")
    j.click(*j.screen_point((x0 + x1) // 2, y0))
    journey.wait_for(lambda: chosen_line(j), "the wire chosen")
    j.key("ctrl+c")
    paste_clicks(j, "wire", lambda: len(j.lines()))

    j.go_to_page(j.page_holding(("-K1",)), key="Prior")
    j.select_symbol("-K1")
    j.key("ctrl+c")
    paste_clicks(j, "symbol", lambda: len(j.symbols()))


journey.run(steps)
