#!/usr/bin/python3
"""Journey: the net tracer opened from its Tools entry on the sample stands beside the drawing
(looked at in the screenshot). In nets mode, a click on -K1 with the symbol tool highlights its
nets on the page; expanded, a second click lists them in the tree (looked at). Closed with
Alt+F4, the window goes and the highlights stay."""

import journey

TITLE = "^Travine$"


def highlighted(j):
    return int(j.call(j.page(), "IKvnPage3", "Get_HighlightedObjectsCount", 1, 6))


def focus(j, window):
    j.xdotool("windowactivate", "--sync", window)
    journey.wait_for(lambda: j.active() == window, "the tracer active")


def click_symbol(j, centre):
    j.release_objects()
    j.glide(*j.drawing_spot(0.9, 0.9))
    j.click()
    j.key("s")
    j.glide(*centre)
    j.click()


def steps(j):
    j.go_to_page("2")
    symbol = j.symbol("-K1")
    j.check(symbol is not None, "the sample's page 2 has -K1")
    centre = j.symbol_centre(symbol)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Net tracer")
    tracer = j.wait_window(TITLE)
    j.screenshot("tracer_compact.png")

    focus(j, tracer)
    j.key("alt+n")
    j.check(highlighted(j) == 0, "nothing highlighted before the click")
    click_symbol(j, centre)
    j.expect(lambda: highlighted(j) > 0, True, "the nets of -K1 highlighted on its page")

    # More, at the right of the bottom row of the compact window.
    x, y, w, h = j.geometry(tracer)
    j.glide(x + w * 3 // 4, y + h - 14)
    j.click()
    journey.wait_for(lambda: j.geometry(tracer)[3] > h, "the tracer expanded")
    click_symbol(j, centre)
    j.expect(lambda: highlighted(j) > 0, True, "the nets still highlighted")
    j.screenshot("tracer_expanded.png")

    focus(j, tracer)
    j.key("alt+F4")
    j.wait_window_gone(TITLE)
    j.check(highlighted(j) > 0, "the highlights stay after closing")


journey.run(steps)
