#!/usr/bin/python3
"""Journey: Functions > Special functions > Convert to branch, then Functions > Correct mountings,
on the sample's circuit page, each chosen with the mouse (the conversion's question answered
OK): both find the branch symbol the program ships and say nothing more."""

import journey


def choose(j, path):
    """The items of the object names in path clicked one after another, the first in the menu
    bar: each opens the next (a sub-menu opens under the pointer)."""
    shown = set(j.windows(""))
    control = "MainMenu"
    for item in path:
        x, y, w, h = j.control_rect("%s %s" % (control, item))
        j.click(x + w // 2, y + h // 2)
        control = item
        if item != path[-1]:
            journey.wait_for(lambda: j.shown(item), "the menu %s" % item)
    # The menu closes before its command runs; the bus answers once the command has returned,
    # or from inside the message it shows.
    journey.wait_for(lambda: not (set(j.windows("")) - shown), "the menus closed")


def steps(j):
    j.go_to_page("2")
    j.glide(*j.drawing_spot(0.5, 0.5))
    choose(j, ["FunctionsMenu", "FunctionsSpecials", "ActFunctionsConvertToBranch"])
    # It asks first: the conversion cannot be taken back.
    question = j.answer("^MrlCAD$")
    j.key("Return")
    journey.wait_for(lambda: question not in set(j.windows("^MrlCAD$")), "the question answered")
    journey.wait_for(lambda: j.modal() or not j.system_variable("InputHeld"), "the conversion done")
    j.check(not j.modal(), "Convert to branch showed a message")
    choose(j, ["FunctionsMenu", "ActFunctionsMountingCorrect"])
    j.check(not j.modal(), "Correct mountings showed a message")


journey.run(steps)
