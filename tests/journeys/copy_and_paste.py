#!/usr/bin/python3
"""Journey: -Q1, -K1 and -F2 of the sample chosen with the area tool, copied by Ctrl+C and pasted
by Ctrl+V; a click right of the circuit asks how the copies are named, Return takes the offered
renaming and exactly one copy of the three lies where the click was, the copy of -Q1 with its
upper pins on the bus wire L3, which the paste splits. Undo, as many steps as the paste made,
leaves the page exactly as it was. The overview window shows what the main view shows after
each step: each window's picture changes with the paste and is the same as before it once the
paste is undone."""

import journey

NAMES = ("-Q1", "-K1", "-F2")
MARGIN = 4000  # around the three symbols' boxes, in drawing units


def page_objects(j):
    """The page as the object model tells it: each symbol with its box, every line and every
    text."""
    symbols = sorted((str(j.call(s, "IKvnSymbol", "Get_Name")), j.symbol_rect(s))
                     for s in j.symbols())
    return symbols, sorted(j.lines()), sorted(j.texts())


def boxes(symbols):
    """Left, bottom, right and top of each box (the object model gives top before bottom)."""
    return sorted((left, min(a, b), right, max(a, b)) for _, (left, a, right, b) in symbols)


def views(j, overview, name):
    """The pictures of the main view and of the overview window; the pointer goes through the
    main view to the overview, so that the main view shows no cross-hair. The screen stays as
    name.png for the one who reads the run."""
    j.glide(*j.drawing_spot(0.9, 0.1))
    j.glide(overview[0] + overview[2] // 2, overview[1] + overview[3] // 2)
    main = j.view_region()
    j.screenshot(name + ".png")
    return j.picture(main), j.picture(overview)


def bus_y(j, name):
    """The height of the horizontal wire that passes through the box of the bus label name."""
    _, a, _, b = j.symbol_rect(j.symbol(name))
    for line in j.lines():
        ys = {y for _, y in line}
        if len(ys) == 1 and min(a, b) <= min(ys) <= max(a, b):
            return min(ys)
    raise journey.JourneyFailure("no wire passes the label " + name)


def on_height(lines, y):
    """The horizontal lines at the height y."""
    return sorted(line for line in lines if {p[1] for p in line} == {y})


def steps(j):
    number = j.page_holding(NAMES)
    j.check(number is not None, "no page of the sample holds " + ", ".join(NAMES))
    j.go_to_page(number)
    before = page_objects(j)
    originals = boxes([s for s in before[0] if s[0] in NAMES])
    j.check(len(originals) == 3, "the page holds %r" % [s[0] for s in before[0]])
    undo = j.undo_steps()[0]
    overview = j.geometry(j.wait_window("^Overview$"))
    shown_before = views(j, overview, "before")
    j.release_objects()

    left = min(b[0] for b in originals) - MARGIN
    bottom = min(b[1] for b in originals) - MARGIN
    right = max(b[2] for b in originals) + MARGIN
    top = max(b[3] for b in originals) + MARGIN
    j.select_area(left, bottom, right, top)
    j.key("ctrl+c")
    j.key("ctrl+v")
    # The copy goes right of the circuit, its box ending a centimetre before the end of the bus
    # wire L3, and up, so that the upper pins of -Q1's copy (on the top edge of its box) land on
    # that wire: the paste splits it. (Half the view's width to the right, as before, depends on
    # the window's shape and can pass the wire's end.)
    bus = bus_y(j, "L3")
    rail_end = max(x for line in on_height(before[1], bus) for x, _ in line)
    target = (rail_end - (right - left) - 10000, bottom + bus - (top - MARGIN))
    j.glide(*j.screen_point(*target))
    j.check(len(j.symbols()) == len(before[0]), "a copy was placed before the click")
    j.click()
    j.answer("^Inserting symbols$")
    j.key("Return")
    j.wait_window_gone("^Inserting symbols$")
    j.expect(lambda: len(j.symbols()), len(before[0]) + 3, "the click places one copy")
    j.glide(*j.screen_point(target[0] + 20000, target[1] + 20000))
    j.key("Escape")
    placed = page_objects(j)
    new = [s for s in placed[0] if s not in before[0]]
    copies = boxes(new)
    j.check(len(new) == 3 and not any(s[0] in NAMES for s in new),
            "the copies are %r, not three renamed ones" % new)
    dx, dy = copies[0][0] - originals[0][0], copies[0][1] - originals[0][1]
    j.check(copies == sorted((a + dx, b + dy, c + dx, d + dy) for a, b, c, d in originals),
            "the copies %r are not the originals %r moved together" % (copies, originals))
    j.check(abs(min(c[0] for c in copies) - MARGIN - target[0]) <= 5000 and
            abs(min(c[1] for c in copies) - MARGIN - target[1]) <= 5000,
            "the copies %r do not lie at the click %r" % (copies, target))
    j.check(len(on_height(placed[1], bus)) > len(on_height(before[1], bus)),
            "the copy's pins did not join the wire L3: %r" % on_height(placed[1], bus))
    made = j.undo_steps()[0] - undo
    j.check(made >= 1, "the paste made no undo step")
    print("the paste made %d undo step(s)" % made)
    shown_placed = views(j, overview, "pasted")
    j.check(shown_placed[0] != shown_before[0], "the main view does not show the copy")
    j.check(shown_placed[1] != shown_before[1], "the overview window does not show the copy")

    for step in range(made):
        j.key("ctrl+z")
        j.expect(lambda: j.undo_steps()[0], undo + made - step - 1, "undo step %d" % (step + 1))
    j.expect(lambda: page_objects(j), before, "Undo leaves the page as before the paste")
    shown_after = views(j, overview, "undone")
    j.check(shown_after[0] == shown_before[0], "the main view after Undo differs from before")
    j.check(shown_after[1] == shown_before[1],
            "the overview window after Undo differs from before")


journey.run(steps)
