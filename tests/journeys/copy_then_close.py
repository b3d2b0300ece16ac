#!/usr/bin/python3
"""Journey: page 2 of the sample chosen whole by Ctrl+A and copied by Ctrl+C, then the program
closed as a person closes it, the copy still held: the program ends cleanly (freeing the held
copy read the designations the closed project had freed before)."""

import journey


def chosen(j):
    """The names of the symbols the selection's area holds; none without an area."""
    if j.call(j.select_status(), "IKvnSelectStatus", "Get_CurArea") == "/":
        return []
    return j.selected_area()[0]


def steps(j):
    j.go_to_page("2")
    j.check(len(j.symbol_names()) > 3, "page 2 holds %r" % j.symbol_names())
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Escape")
    j.key("ctrl+a")
    journey.wait_for(lambda: chosen(j), "Ctrl+A to choose the page")
    j.release_objects()
    j.key("ctrl+c")
    # Esc after the copy: once the choice is gone, the copy before it has been taken.
    j.key("Escape")
    journey.wait_for(lambda: not chosen(j), "Esc after the copy")
    j.release_objects()
    # The journey's end closes the main window; the program must end with 0.


journey.run(steps)
