#!/usr/bin/python3
"""Journey: the wired contactor -K1 of the sample's second page, chosen with the symbol tool by
a click, turned by the drawing's Space key and by Edit > Rotate: no turn brings its six wired
pins onto wire ends again, so it turns a quarter each time with its wires' ends following (every
pin keeps a wire end on it, one undo step each); two Ctrl+Z put it and its wires back."""

import journey


def direction(j):
    return int(j.call(j.symbol("-K1"), "IKvnSymbol", "Get_Direction"))


def pins(j):
    """Where the pins of -K1 lie, sorted."""
    symbol = j.symbol("-K1")
    return sorted(tuple(int(v) for v in j.call(c, "IKvnStatusPoint", "GetXYZ"))[:2]
                  for c in j.items(j.obj(j.call(symbol, "IKvnSymbol", "Get_Connections"))))


def wires(j):
    return sorted(j.lines())


def pins_on_wire_ends(j):
    ends = {end for shape in j.lines() for end in (shape[0], shape[-1])}
    return all(p in ends for p in pins(j))


def select_k1(j):
    x, y = j.symbol_centre(j.symbol("-K1"))
    j.release_objects()
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("s")
    j.click(x, y)
    j.expect(j.selected_symbol, "-K1", "-K1 selected")


def steps(j):
    j.go_to_page("2")
    start, pins_before, wires_before = direction(j), pins(j), wires(j)
    j.check(pins_on_wire_ends(j), "the sample's -K1 is not wired at every pin")
    undo = j.undo_steps()[0]

    select_k1(j)
    j.key("space")
    j.expect(lambda: direction(j), (start + 900) % 3600, "Space turns -K1 a quarter")
    j.expect(lambda: j.undo_steps()[0], undo + 1, "Space: one undo step")
    j.check(pins_on_wire_ends(j), "after Space a pin of -K1 lost its wire")
    j.check(len(wires(j)) == len(wires_before), "Space changed the number of wires")

    select_k1(j)
    j.menu_item("alt+e", "Edit", "Rotate")
    j.expect(lambda: direction(j), (start + 1800) % 3600, "Edit > Rotate turns -K1 on")
    j.expect(lambda: j.undo_steps()[0], undo + 2, "Edit > Rotate: one undo step")
    j.check(pins_on_wire_ends(j), "after Edit > Rotate a pin of -K1 lost its wire")

    j.key("Escape")
    j.key("ctrl+z", "ctrl+z")
    j.expect(lambda: direction(j), start, "two Ctrl+Z turn -K1 back")
    j.expect(lambda: pins(j), pins_before, "two Ctrl+Z put the pins back")
    j.expect(lambda: wires(j), wires_before, "two Ctrl+Z put the wires back")


journey.run(steps)
