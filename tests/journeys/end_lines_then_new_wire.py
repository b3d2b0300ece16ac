#!/usr/bin/python3
"""Journey: End lines from the drawing's context menu ends the wire in hand, and the next wire
starts at the pin clicked. On the page of coil -K1 and lamp -P1 the line tool's key turns drawing
on and two clicks draw a wire from A1 to X1. A right click, which is a point of the next wire as
well, then End lines: on free paper between the two symbols (the point's Signal dialog cancelled
first; End lines then turns drawing off, and the key turns it on again), and on the pin X1 (a wire
started there, which End lines drops). A click on A2 and one on X2 then draw a wire from A2 to X2
(once it ran from X1 to A2: the new wire took the end of the one before). Undo takes both wires
back before the next way."""

import journey

ITEM = "StdPopupMenu PopupStartEndFunction"


def ends(line):
    return sorted({line[0], line[-1]})


def tool(j):
    """The line tool's state in the status line, once it shows one."""
    return journey.wait_for(
        lambda: next((t for t in [j.control_text("StatusBarPanel3")[0]]
                      if t in ("Lines", "Lines: Draw")), None), "the line tool's state")


def steps(j):
    page = j.page_holding(["-K1", "-P1"])
    j.check(page is not None, "no page holds the coil -K1 and the lamp -P1")
    j.go_to_page(page)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Escape")
    a1, a2 = j.pin_position("-K1", "A1"), j.pin_position("-K1", "A2")
    x1, x2 = j.pin_position("-P1", "X1"), j.pin_position("-P1", "X2")
    before = j.lines()
    undo = j.undo_steps()[0]
    j.key("l")

    def added():
        return [line for line in j.lines() if line not in before]

    for way, spot in (("free paper", ((a1[0] + x1[0]) // 2, (a1[1] + a2[1]) // 2)),
                      ("the pin X1", x1)):
        j.expect(lambda: j.control_text("StatusBarPanel3")[0], "Lines: Draw", way + ": drawing on")
        j.click(*j.screen_point(*a1))
        j.click(*j.screen_point(*x1))
        j.expect(lambda: j.undo_steps()[0], undo + 1, way + ": the wire A1 to X1")
        j.check([ends(line) for line in added()] == [ends([a1, x1])],
                "%s: the first wire: the new lines are %r" % (way, added()))

        j.click(*j.screen_point(*spot), button=3)
        journey.wait_for(lambda: j.windows("^Signal$") or j.shown(ITEM),
                         way + ": the Signal dialog or the context menu")
        if j.windows("^Signal$"):
            j.answer("^Signal$")
            j.key("Escape")
            j.wait_window_gone("^Signal$")
        journey.wait_for(lambda: j.shown(ITEM), way + ": the context menu")
        j.click_control(ITEM)
        journey.wait_for(lambda: not j.shown(ITEM), way + ": the menu closed")
        journey.wait_for(lambda: not j.system_variable("InputHeld"), way + ": End lines done")
        if tool(j) == "Lines":
            j.glide(*j.screen_point(*a2))
            j.key("l")
            j.expect(lambda: j.control_text("StatusBarPanel3")[0], "Lines: Draw",
                     way + ": drawing on again")

        j.click(*j.screen_point(*a2))
        j.click(*j.screen_point(*x2))
        j.expect(lambda: j.undo_steps()[0], undo + 2, way + ": the second wire")
        j.check(not j.windows("^Signal$"), way + ": the Signal dialog opened at a pin")
        j.check(sorted(ends(line) for line in added()) == sorted([ends([a1, x1]), ends([a2, x2])]),
                "%s: A2 to X2 wanted after End lines: the new lines are %r" % (way, added()))

        j.key("Escape")
        while j.undo_steps()[0] > undo:
            steps_before = j.undo_steps()[0]
            j.key("ctrl+z")
            j.expect(lambda: j.undo_steps()[0], steps_before - 1, way + ": an undo step")
        j.expect(lambda: j.lines(), before, way + ": the wires undone")
        if tool(j) == "Lines":
            j.key("l")


journey.run(steps)
