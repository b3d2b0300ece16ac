#!/usr/bin/python3
"""Journey: wires drawn with the line tool on the second page of the sample. The sample opens with
the line tool current, so its key turns drawing on ("Lines: Draw" in the status line). A wire that
starts or ends in free space asks the Signal dialog what to do there; the journey parks the wire
end each time. Two clicks 80 px apart then Esc, and two slow clicks (250 ms between press and
release) each leave one more line whose ends lie on grid points, one undo step each. A press, drag
and release adds only the point of the press: drawing takes its points from presses (a drag neither
moves nor sweeps while drawing), so Esc discards the one-point line and nothing is added. Last a
wire from a pin to a pin: no Signal dialog, its ends on the two pins, and the program's net through
either pin holds both. The key again turns drawing off ("Lines"), and two clicks then draw
nothing."""

import time

import journey


def on_grid(j, points):
    snap = int(j.system_variable("DiaNormalSnap"))
    return all(x % snap == 0 and y % snap == 0 for x, y in points)


def new_line(j, before, way):
    j.expect(lambda: len(j.lines()), len(before) + 1, way + ": one more line")
    added = [line for line in j.lines() if line not in before]
    j.check(len(added) == 1, "%s: the new lines are %r" % (way, added))
    j.check(on_grid(j, [added[0][0], added[0][-1]]),
            "%s: the line's ends %r are off the grid" % (way, added[0]))
    return added[0]


def park_wire_end(j):
    """The Signal dialog at a free wire end answered as a person does: Park the wire end, OK;
    back when the drawing has the input again. The click's handler goes on after the dialog has
    closed, and the window drops a press that comes before it has returned."""
    j.answer("^Signal$")
    j.key("alt+p", "Return")
    j.wait_window_gone("^Signal$")
    journey.wait_for(lambda: j.active() == j.main_window, "the drawing active again")
    journey.wait_for(lambda: not j.system_variable("InputHeld"), "the click's handler to end")


def steps(j):
    j.go_to_page("2")
    j.glide(*j.drawing_spot(0.65, 0.62))
    j.key("Escape")
    j.key("l")
    # The line tool was on already: its key turned drawing on, and the status line says so.
    j.expect(lambda: j.control_text("StatusBarPanel3")[0], "Lines: Draw",
             "the status line names the tool and drawing")

    for k, way in enumerate(("click, click", "slow clicks")):
        before = j.lines()
        undo = j.undo_steps()[0]
        x, y = j.drawing_spot(0.55, 0.60 + 0.05 * k)
        hold = 0.25 if way == "slow clicks" else journey.GAP_S
        j.click(x, y, hold=hold)
        park_wire_end(j)
        j.click(x + 80, y, hold=hold)
        j.expect(lambda: j.undo_steps()[0], undo + 1, way + ": the second point")
        j.key("Escape")
        park_wire_end(j)
        line = new_line(j, before, way)
        j.check(len(line) == 2 and line[0][1] == line[1][1] and line[0][0] < line[1][0],
                "%s: the line %r is not the two clicks" % (way, line))
        j.expect(lambda: j.undo_steps()[0], undo + 1, way + ": one undo step")

    way = "press, drag, release"
    before = j.lines()
    undo = j.undo_steps()[0]
    x, y = j.drawing_spot(0.55, 0.70)
    j.glide(x, y)
    j.press()
    time.sleep(journey.GAP_S)
    j.glide(x + 80, y)
    j.release()
    park_wire_end(j)
    j.key("Escape")
    # Esc is done once its own effect shows: the next line starts afresh, and the page keeps its
    # lines and undo steps.
    j.click(x, y + 40)
    park_wire_end(j)
    j.key("Escape")
    j.check(j.lines() == before, "%s: the lines changed to %r" % (way, j.lines()))
    j.check(j.undo_steps()[0] == undo, "%s: the undo steps are %r" % (way, j.undo_steps()))


    # A wire from a pin to a pin: both clicks hit a pin, so no Signal dialog opens and the
    # second click places the wire with its ends on the two pins, which share one net then.
    way = "pin to pin"
    before = j.lines()
    undo = j.undo_steps()[0]
    start, end = j.pin_position("-X1.PE", "2"), j.pin_position("-G1", "-")
    j.check("-G1:-" not in j.net_pins("-X1.PE", "2"), way + ": the two pins share a net already")
    j.click(*j.screen_point(*start))
    j.click(*j.screen_point(*end))
    line = new_line(j, before, way)
    j.check(line[0] == start and line[-1] == end,
            "%s: the wire %r does not run from %r to %r" % (way, line, start, end))
    j.expect(lambda: j.undo_steps()[0], undo + 1, way + ": one undo step")
    j.check(not j.windows("^Signal$"), way + ": the Signal dialog opened at a pin")
    joined = j.net_pins("-X1.PE", "2")
    j.check(joined == j.net_pins("-G1", "-") and {"-X1.PE:2", "-G1:-"} <= set(joined),
            "%s: the nets of the pins are %r and %r" % (way, joined, j.net_pins("-G1", "-")))

    # The key again turns drawing off and keeps the line tool: a click on free paper draws
    # nothing then.
    j.key("l")
    j.expect(lambda: j.control_text("StatusBarPanel3")[0], "Lines", "the key again: drawing off")
    before = j.lines()
    undo = j.undo_steps()[0]
    x, y = j.drawing_spot(0.55, 0.80)
    j.click(x, y)
    j.click(x + 80, y)
    j.check(j.control_text("StatusBarPanel3")[0] == "Lines", "the line tool stays on")
    j.check(j.lines() == before and j.undo_steps()[0] == undo, "drawing off: the clicks drew")
    j.check(not j.windows("^Signal$"), "drawing off: the Signal dialog opened")


journey.run(steps)
