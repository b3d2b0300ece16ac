#!/usr/bin/python3
"""Journey: a redo while a wire is being drawn. On page 1 of the sample the line tool's key turns
drawing on; each free wire start asks the Signal dialog, and the journey parks the wire end.
First a wire of two clicks ended by Esc, its placement undone; a click starts a new wire and
Ctrl+Y brings the placed wire back: the wire in progress is given up, the page holds one line
more and one undo step more. Then a wire of two clicks whose second point is undone with
Ctrl+Z; the key turns drawing off and on again (the wire goes), a click starts a new wire and
Ctrl+Y has nothing of the given-up wire left to redo (it read that wire's freed points and failed,
and the program's next Ctrl+S asked for a new file name). Esc ends, and Ctrl+S writes the project
in place: after a restart the page holds the redone wire."""

import journey


def park_wire_end(j):
    """The Signal dialog at a free wire end, when the click asked it: Park the wire end, OK; back
    when the click's handler has ended."""
    journey.wait_for(lambda: j.windows("^Signal$") or not j.system_variable("InputHeld"),
                     "the click to ask or to draw")
    if j.windows("^Signal$"):
        j.answer("^Signal$")
        j.key("alt+p", "Return")
        j.wait_window_gone("^Signal$")
    journey.wait_for(lambda: j.active() == j.main_window, "the drawing active again")
    journey.wait_for(lambda: not j.system_variable("InputHeld"), "the click's handler to end")


def click(j, fx, fy):
    j.click(*j.drawing_spot(fx, fy))
    park_wire_end(j)


def drawing(j, on):
    j.expect(lambda: j.control_text("StatusBarPanel3")[0], "Lines: Draw" if on else "Lines",
             "drawing " + ("on" if on else "off"))


def steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Escape")
    j.key("l")
    drawing(j, True)
    lines = sorted(j.lines())
    undo = j.undo_steps()[0]

    click(j, 0.3, 0.75)
    click(j, 0.45, 0.75)
    j.key("Escape")
    park_wire_end(j)
    drawing(j, True)
    j.expect(lambda: len(j.lines()), len(lines) + 1, "the wire placed")
    placed = sorted(j.lines())
    j.expect(lambda: j.undo_steps()[0], undo + 1, "one step for the wire")
    j.key("ctrl+z")
    j.expect(lambda: j.undo_steps(), (undo, 1), "the wire's step undone")
    j.expect(lambda: sorted(j.lines()), lines, "the wire gone")
    click(j, 0.3, 0.85)
    j.key("ctrl+y")
    j.expect(lambda: j.undo_steps(), (undo + 1, 0), "the wire's step redone")
    j.expect(lambda: sorted(j.lines()), placed, "the wire back, the new one given up")

    click(j, 0.52, 0.75)
    click(j, 0.64, 0.75)
    j.expect(lambda: j.undo_steps()[0], undo + 2, "a step for the second point")
    j.key("ctrl+z")
    j.expect(lambda: j.undo_steps(), (undo + 1, 1), "the second point undone")
    j.key("l")
    drawing(j, False)
    j.key("l")
    drawing(j, True)
    click(j, 0.6, 0.85)
    j.expect(lambda: j.undo_steps(), (undo + 1, 0), "nothing of the given-up wire to redo")
    j.key("ctrl+y")
    j.key("Escape")
    park_wire_end(j)
    j.check(j.process.poll() is None, "the program ended at the redo")
    j.expect(lambda: j.undo_steps(), (undo + 1, 0), "the redo changed nothing")
    j.expect(lambda: sorted(j.lines()), placed, "the page as after the first redo")

    j.save_and_restart()
    j.expect(lambda: sorted(j.lines()), placed, "the redone wire saved")


journey.run(steps)
