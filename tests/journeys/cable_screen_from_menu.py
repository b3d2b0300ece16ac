#!/usr/bin/python3
"""Journey: the sample's cable -W1 drawn with the shipped cable symbol, chosen with the symbol
tool by a click, takes its screen through Edit > Cable screen: one connection more, flagged as
the cable's screen and named SH, placed beside the cores, and the screen's line starts at it
(Escape ends the line), one undo step; Ctrl+Z takes the screen back."""

import journey


def connections(j):
    return j.items(j.obj(j.call(j.symbol("-W1"), "IKvnSymbol", "Get_Connections")))


def screens(j):
    return [str(j.call(c, "IKvnConnection", "Get_PinName")) for c in connections(j)
            if j.call(c, "IKvnConnection", "Get_CableScreen")]


def select_w1(j):
    x, y = j.symbol_centre(j.symbol("-W1"))
    j.release_objects()
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("s")
    j.click(x, y)
    j.expect(j.selected_symbol, "-W1", "-W1 selected")


def steps(j):
    page = j.page_holding(["-W1"])
    j.check(page is not None, "the sample has no cable -W1")
    j.go_to_page(page)
    cores = len(connections(j))
    j.check(screens(j) == [], "the sample's -W1 has a screen already")
    undo = j.undo_steps()[0]

    select_w1(j)
    j.menu_item("alt+e", "Edit", "Cable screen")
    j.expect(lambda: screens(j), ["SH"], "Edit > Cable screen gives -W1 its screen SH")
    j.expect(lambda: len(connections(j)), cores + 1, "the screen is one connection more")
    j.key("Escape")
    j.expect(lambda: j.undo_steps()[0], undo + 1, "the screen: one undo step")
    j.screenshot("cable_screen.png")

    j.key("ctrl+z")
    j.expect(lambda: screens(j), [], "Ctrl+Z takes the screen back")
    j.expect(lambda: len(connections(j)), cores, "Ctrl+Z leaves the cores as they were")


journey.run(steps)
