#!/usr/bin/python3
"""Journey: wires drawn with the line tool on the second page of the sample. The sample opens
with the line tool current, so its key turns drawing on. A wire that starts or ends in free space
asks the Signal dialog what to do there; the journey parks the wire end each time. Two clicks 80
px apart then Esc, and two slow clicks (250 ms between press and release) each leave one more
line whose ends lie on grid points, one undo step each. A press, drag and release adds only the
point of the press: drawing takes its points from presses (a drag neither moves nor sweeps while
drawing), so Esc discards the one-point line and nothing is added."""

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
    back when the drawing has the input again."""
    j.wait_window("^Signal$")
    j.key("alt+p", "Return")
    j.wait_window_gone("^Signal$")
    journey.wait_for(lambda: j.active_window() == j.main_window, "the drawing active again")


def pin_position(j, symbol, pin):
    symbols = j.obj(j.call(j.page(), "IKvnPage", "Get_Symbols"))
    for s in j.items(symbols):
        if str(j.call(s, "IKvnSymbol", "Get_Name")) != symbol:
            continue
        for c in j.items(j.obj(j.call(s, "IKvnSymbol", "Get_Connections"))):
            if str(j.call(c, "IKvnConnection", "Get_PinName")) == pin:
                return tuple(int(v) for v in j.call(c, "IKvnStatusPoint", "GetXYZ"))[:2]
    raise journey.JourneyFailure("no pin %s:%s on the page" % (symbol, pin))


def steps(j):
    j.go_to_page("2")
    j.glide(*j.drawing_spot(0.65, 0.62))
    j.key("Escape")
    j.key("l")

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
    # second click places the wire with its ends on the two pins.
    way = "pin to pin"
    before = j.lines()
    undo = j.undo_steps()[0]
    start, end = pin_position(j, "-X1.PE", "2"), pin_position(j, "-G1", "-")
    j.click(*j.screen_point(*start))
    j.click(*j.screen_point(*end))
    line = new_line(j, before, way)
    j.check(line[0] == start and line[-1] == end,
            "%s: the wire %r does not run from %r to %r" % (way, line, start, end))
    j.expect(lambda: j.undo_steps()[0], undo + 1, way + ": one undo step")
    j.check(not j.windows("^Signal$"), way + ": the Signal dialog opened at a pin")


journey.run(steps)
