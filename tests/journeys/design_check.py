#!/usr/bin/python3
"""Journey: Functions > Design check... by keys, reached by its text, on the sample with no saved
options: the result window opens at the right edge of the drawing, below the menu bar, not
checked yet; the same menu item again runs the check with the default options (the design
errors): the sample passes its own check, and the window says that it found nothing. Two wires
drawn on page 2 with their free ends parked in the Signal dialog, one between free points, one
from -Q1's pin, and the check again: the window lists what it finds (the open end, the wire that
reaches no pin), each line read back against the object model.
Ctrl+N makes a new project active: the window hides, and the new project has no result; back on
the sample (the new project closed) it shows its lines again."""

import re

import journey

# Two of the lines the design errors give, with the page and the point they name.
UNREACHABLE = re.compile(r"^Net that reaches no pin, Page (\w+) x=([\d.]+)mm y=([\d.]+)mm$")
OPEN_END = re.compile(r"^Page (\w+)/\S*: a wire ends unconnected at x=([\d.]+)mm y=([\d.]+)mm\.$")

TITLE = "^Design check$"


def result(j):
    """What the result window shows for the active project: caption, status, lines."""
    return [str(t) for t in j.system_variable("DesignCheckResult")]


def drawing_box(j):
    """The drawing's box on the screen: left, top, right, bottom."""
    left, top = j.drawing_spot(0, 0)
    right, bottom = j.drawing_spot(1, 1)
    return left, top, right, bottom


def lines_by_page(j):
    """The lines of every page as lists of points, by page number."""
    return {str(j.call(p, "IKvnPage", "Get_PageNumber")): j.lines(p) for p in j.pages()}


def point(x, y):
    return round(float(x) * 1000), round(float(y) * 1000)


def check_lines(j, lines):
    """Each line that names a wire names one the object model has: an open end is the end of a
    line of that page, a net that reaches no pin starts with a line there."""
    by_page = lines_by_page(j)
    kinds = {"open": 0, "unreachable": 0}
    for text in lines:
        found = OPEN_END.match(text)
        if found:
            page, at = found.group(1), point(found.group(2), found.group(3))
            ends = [end for shape in by_page.get(page, []) for end in (shape[0], shape[-1])]
            j.check(at in ends, "%r: no line of page %s ends at %r" % (text, page, at))
            kinds["open"] += 1
        found = UNREACHABLE.match(text)
        if found:
            page, at = found.group(1), point(found.group(2), found.group(3))
            starts = [shape[0] for shape in by_page.get(page, [])]
            j.check(at in starts, "%r: no line of page %s starts at %r" % (text, page, at))
            kinds["unreachable"] += 1
    j.check(all(kinds.values()), "open wire ends and unreachable nets among %r" % lines)


def design_check(j):
    """Functions > Design check... from the drawing, which takes the keys first."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+u", "Functions", "Design check...")


def steps(j):
    design_check(j)
    window = j.wait_window(TITLE)
    j.expect(lambda: result(j)[:2], ["Design check", "Not checked yet"],
             "the window open, not checked yet")

    # Beside the drawing: inside its right edge, halfway down, below the menu bar above it
    # (the window's frame adds at most 30 pixels of title above its inside).
    x, y, w, h = j.geometry(window)
    left, top, right, bottom = drawing_box(j)
    _, main_top, _, _ = j.geometry(j.main_window)
    box = "the result window %r, the drawing %r" % ((x, y, w, h), (left, top, right, bottom))
    j.check(main_top < top <= y - 30 and y + h <= bottom and left <= x and x + w <= right,
            box + ": inside the drawing, below the main window's top %d" % main_top)
    j.check(right - (x + w) < 80, box + ": at the drawing's right edge")
    j.check(abs((y + h // 2) - (top + bottom) // 2) < 40, box + ": halfway down")

    # The same command again runs the check of the open window: the sample passes it.
    design_check(j)
    j.expect(lambda: result(j)[1] != "Not checked yet", True, "the check to run")
    none = "0 errors were found in the nets."
    j.expect(lambda: result(j)[1:], [none, none], "the sample passes its own check")

    # Two wires left open, and the check again: one from free point to free point, which
    # reaches no pin, one from -Q1's pin 1 to a free end.
    j.go_to_page("2")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Escape")
    j.key("l")
    q1 = j.screen_point(*j.pin_position("-Q1", "1"))
    for start, end in ((j.screen_point(150000, 70000), j.screen_point(200000, 70000)),
                       (q1, (q1[0] - 120, q1[1]))):
        j.click(*start)
        if start != q1:
            j.answer("^Signal$")
            j.key("Return")  # park the wire's start
            j.wait_window_gone("^Signal$")
        j.click(*end)
        j.click(*end, button=3)
        j.answer("^Signal$")
        j.key("Return")  # park its end
        j.wait_window_gone("^Signal$")
        journey.wait_for(lambda: j.shown("StdPopupMenu"), "the context menu of the right click")
        j.key("Escape")
        journey.wait_for(lambda: not j.shown("StdPopupMenu"), "the context menu closed")
        journey.wait_for(lambda: not j.system_variable("InputHeld"), "the click's handler")
    # The symbol tool again, so the click that gives the drawing the keys starts no wire.
    j.key("Escape")
    j.key("s")
    design_check(j)
    j.expect(lambda: result(j)[1] != none, True, "the check to run again")
    shown = result(j)
    lines = shown[2:]
    j.check(lines, "the open wire is found: %r" % shown)
    j.check(shown[1] == "%d errors were found in the nets." % len(lines),
            "the status counts the lines: %r" % shown)
    check_lines(j, lines)
    j.screenshot("result.png")

    # Another project active: the window hides and has nothing for it.
    j.new_project()
    j.wait_window_gone(TITLE)
    j.expect(lambda: result(j), [], "no result for the new project")

    # File > Close takes the new project away (untouched, it asks nothing): the sample is active
    # again with its lines.
    j.menu_item("alt+f", "File", "Close")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_IsNewFile")), False,
             "the sample the active project again")
    j.wait_window(TITLE)
    j.expect(lambda: result(j), shown, "the sample's lines shown again")


journey.run(steps)
