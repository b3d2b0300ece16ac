#!/usr/bin/python3
"""Journey: -K1 selected with the symbol tool on the cabinet layout (page 5 of the sample).
The layout's symbols lie on a layer of their own while another layer is the active one, and a
click finds symbols of the active layer only. A click with the left Alt key held looks on every
layer and asks whether the symbol's layer shall become the active one; Yes (Alt+Y) makes it so,
and the next click selects the symbol."""

import journey

NAME = "-K1"


def steps(j):
    j.go_to_page("5")
    symbol = j.symbol(NAME)
    j.check(symbol is not None, "the sample's layout page has no " + NAME)
    centre = j.symbol_centre(symbol)
    j.release_objects()
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("s")

    j.glide(*centre)
    shown = set(j.windows("^MrlCAD$"))
    j.click_holding("Alt_L")
    question = journey.wait_for(lambda: set(j.windows("^MrlCAD$")) - shown,
                                "the question to make the symbol's layer the active one")
    j.key("alt+y")
    journey.wait_for(lambda: not set(j.windows("^MrlCAD$")) & question, "the question to close")
    j.check(j.selected_symbol() is None, "the click with Alt selected " + str(j.selected_symbol()))

    # A click before the window manager gives the keys back would only activate the window,
    # and one while the click's handler still runs after its question closed is dropped.
    journey.wait_for(lambda: j.active() == j.main_window, "the main window active again")
    journey.wait_for(lambda: not j.system_variable("InputHeld"), "the Alt click's handler to end")
    # The pointer moved off and back, as a hand does: the window reads what lies under it anew
    # once it has the focus again (the question had it while the pointer came back).
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.glide(*centre)
    j.click()
    j.expect(lambda: j.selected_symbol(), NAME, "a click on the symbol selects it")


journey.run(steps, log_rules="mrl.docwindow.input.debug=true")
