#!/usr/bin/python3
"""Journey: with fresh settings a drag with the middle button over the sample's page pans the
view: the zoom box keeps its size and moves against the drag, and the page is unchanged."""

import time

import journey


def zoom(j):
    left, top, bottom, right = (int(v) for v in j.system_variable("CurrentZoom"))
    return left, top, bottom, right


def steps(j):
    j.go_to_page("2")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Escape")
    before = zoom(j)
    lines, undo = j.lines(), j.undo_steps()
    x, y = j.drawing_spot(0.4, 0.4)
    j.glide(x, y)
    j.press(2)
    time.sleep(journey.GAP_S)
    j.glide(x + 200, y + 120, steps=12)
    j.release(2)
    j.expect(lambda: zoom(j) != before, True, "the drag to change the view")
    after = zoom(j)
    def size(box):
        return box[3] - box[0], abs(box[1] - box[2])
    j.check(size(after) == size(before),
            "the middle-button drag zoomed: the view %r became %r" % (before, after))
    j.check(after[0] < before[0], "the view %r did not move against the drag: %r" %
            (before, after))
    j.check(j.lines() == lines and j.undo_steps() == undo, "the drag changed the page")


journey.run(steps)
