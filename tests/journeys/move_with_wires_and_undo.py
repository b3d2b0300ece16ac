#!/usr/bin/python3
"""Journey: the wired switch -Q1 of the sample's second page, chosen with the symbol tool by a
click, moved by Edit's key M and a click further right; its wires follow it. Ctrl+Z puts the
switch and every line back as they were, in one step; Ctrl+Y moves them again."""

import journey


def rect(j, name):
    return j.symbol_rect(j.symbol(name))


def wires(j):
    return sorted(j.lines())


def steps(j):
    j.go_to_page("2")
    before, lines_before = rect(j, "-Q1"), wires(j)
    undo = j.undo_steps()[0]
    x, y = j.symbol_centre(j.symbol("-Q1"))
    j.release_objects()

    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("s")
    j.click(x, y)
    j.key("m")
    j.glide(x + 80, y + 10)
    j.click(x + 80, y + 10)
    j.expect(lambda: j.undo_steps()[0], undo + 1, "the move: one undo step")
    after, lines_after = rect(j, "-Q1"), wires(j)
    dx, dy = after[0] - before[0], after[1] - before[1]
    j.check(dx > 0, "-Q1 did not move right: %r to %r" % (before, after))
    j.check(after == (before[0] + dx, before[1] + dy, before[2] + dx, before[3] + dy),
            "-Q1 changed its size in the move: %r to %r" % (before, after))
    j.check(len(lines_after) == len(lines_before) and lines_after != lines_before,
            "the wires of -Q1 did not follow it")

    j.key("Escape")
    j.key("ctrl+z")
    j.expect(lambda: rect(j, "-Q1"), before, "Ctrl+Z puts -Q1 back")
    j.expect(lambda: wires(j), lines_before, "Ctrl+Z puts the wires back")
    j.expect(j.undo_steps, (undo, 1), "one step to redo")
    j.key("ctrl+y")
    j.expect(lambda: rect(j, "-Q1"), after, "Ctrl+Y moves -Q1 again")
    j.expect(lambda: wires(j), lines_after, "Ctrl+Y moves the wires again")


journey.run(steps)
