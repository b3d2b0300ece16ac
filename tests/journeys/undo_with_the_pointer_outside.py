#!/usr/bin/python3
"""Journey: -Q1 of the sample's second page selected by a click of the symbol tool and taken away by Delete
(its question answered by Return: this symbol);
then, with the pointer gone out of the drawing, Edit is opened by Alt+E and its Undo chosen by
its hot key (U, the letter the item underlines). The symbol comes back, and the drawing shows what
it showed before the click: no cross-hair where the pointer left, as none follows a pointer that
is not there. Back over the drawing, the cross-hair shows again."""

import journey


def steps(j):
    j.go_to_page("2")
    left, top = j.drawing_spot(0.02, 0.02)
    right, bottom = j.drawing_spot(0.98, 0.98)
    region = (left, top, right - left, bottom - top)
    # Out over the screen's corner, away from the drawing's window.
    outside = (1599, 999)
    j.glide(*outside)
    journey.wait_for(lambda: j.picture(region) == j.picture(region),
                     "the drawing to stand still")
    before = j.picture(region)

    names = j.symbol_names()
    symbol = j.symbol("-Q1")
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("s")
    j.click(*j.symbol_centre(symbol))
    j.expect(j.selected_symbol, "-Q1", "the click with the symbol tool selects -Q1")
    steps_before = j.undo_steps()[0]
    j.key("Delete")
    # -Q1 has its layout footprint too: the question takes this symbol by Return.
    j.answer("^Delete: -Q1")
    j.key("Return")
    j.wait_window_gone("^Delete: -Q1")
    j.expect(lambda: len(j.symbol_names()), len(names) - 1, "Delete takes the symbol away")
    j.expect(lambda: j.undo_steps()[0], steps_before + 1, "Delete: one undo step")
    j.glide(*outside)

    j.open_menu("alt+e")
    items = [str(t) for t in j.system_variable("MenuItems Edit")]
    j.check(items[0].startswith("Undo"), "Undo first in the Edit menu: %r" % items)
    j.wait_menu_item(items[0])
    # The menu's first item has the first letter of its caption as its hot key, whatever the
    # step it names.
    j.key("u")
    j.expect(lambda: sorted(j.symbol_names()), sorted(names), "Undo by its hot key")
    j.expect(lambda: j.undo_steps()[0], steps_before, "the step undone")
    j.expect(lambda: j.picture(region) == before, True,
             "the drawing as before the click, without a cross-hair")

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.expect(lambda: j.picture(region) != before, True, "the cross-hair back over the drawing")


journey.run(steps)
