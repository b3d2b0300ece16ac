#!/usr/bin/python3
"""Journey: wires drawn with the line tool on the second page of the sample: two clicks 80 px
apart then Esc, a press-drag-release, and two slow clicks (250 ms between press and release):
each leaves one more line whose ends lie on grid points, one undo step each."""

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


def steps(j):
    j.go_to_page("2")
    j.glide(*j.drawing_spot(0.65, 0.62))
    j.key("Escape")
    j.key("l")

    for k, way in enumerate(("click, click", "press, drag, release", "slow clicks")):
        before = j.lines()
        undo = j.undo_steps()[0]
        x, y = j.drawing_spot(0.55, 0.60 + 0.05 * k)
        if way == "press, drag, release":
            j.glide(x, y)
            j.press()
            time.sleep(journey.GAP_S)
            j.glide(x + 80, y)
            j.release()
        else:
            hold = 0.25 if way == "slow clicks" else journey.GAP_S
            j.click(x, y, hold=hold)
            j.click(x + 80, y, hold=hold)
        j.key("Escape")
        new_line(j, before, way)
        j.expect(lambda: j.undo_steps()[0], undo + 1, way + ": one undo step")


journey.run(steps)
