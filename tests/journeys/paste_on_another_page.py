#!/usr/bin/python3
"""Journey: -Q1, -K1 and -F2 of the sample with their wires chosen with the area tool and
copied by Ctrl+C; on the next page Ctrl+V places nothing until the click, which asks once how
the copies are named: Return gives one copy of the three where the click was, and a second click
places no second copy and asks nothing."""

import journey

NAMES = ("-Q1", "-K1", "-F2")
MARGIN = 4000  # around the three symbols' boxes, in drawing units


def boxes(j, symbols):
    """Left, bottom, right and top of each box (the object model gives top before bottom)."""
    return sorted((left, min(a, b), right, max(a, b))
                  for left, a, right, b in (j.symbol_rect(s) for s in symbols))


def settled(j):
    """Back once the click's handler has ended or asks its question."""
    journey.wait_for(lambda: j.windows("^Inserting symbols$") or
                     not j.system_variable("InputHeld"), "the click's handler to end")


def steps(j):
    number = j.page_holding(NAMES)
    j.check(number is not None, "no page of the sample holds " + ", ".join(NAMES))
    j.go_to_page(number)
    originals = boxes(j, [s for s in j.symbols()
                          if str(j.call(s, "IKvnSymbol", "Get_Name")) in NAMES])
    j.release_objects()
    left = min(b[0] for b in originals) - MARGIN
    bottom = min(b[1] for b in originals) - MARGIN
    right = max(b[2] for b in originals) + MARGIN
    top = max(b[3] for b in originals) + MARGIN
    j.select_area(left, bottom, right, top)
    journey.wait_for(lambda: j.selected_area()[0] == sorted(NAMES), "the three chosen")
    j.key("ctrl+c")

    j.glide(*j.drawing_spot(0.5, 0.5))
    seen = j.page_number()
    j.key("Next")
    journey.wait_for(lambda: j.page_number() != seen, "the next page")
    before = len(j.symbols())
    lines = len(j.lines())
    j.key("ctrl+v")
    target = j.drawing_spot(0.45, 0.45)
    j.glide(*target)
    j.check(len(j.symbols()) == before and len(j.lines()) == lines,
            "Ctrl+V placed a copy before the click")
    j.click()
    j.answer("^Inserting symbols$")
    j.key("Return")
    j.wait_window_gone("^Inserting symbols$")
    j.expect(lambda: len(j.symbols()), before + 3, "the click places one copy")
    settled(j)

    # A second click elsewhere: nothing hangs at the cursor any more.
    j.glide(*j.drawing_spot(0.75, 0.75))
    j.click()
    settled(j)
    j.check(not j.windows("^Inserting symbols$"), "the second click asked again")
    j.check(len(j.symbols()) == before + 3, "the second click placed another copy: %d symbols" %
            len(j.symbols()))
    zleft, ztop, zbottom, zright = (int(v) for v in j.system_variable("CurrentZoom"))
    copies = boxes(j, j.symbols()[before:])
    low, high = min(ztop, zbottom), max(ztop, zbottom)
    j.check(all(zleft <= c[0] and c[2] <= zright and low <= c[1] and c[3] <= high
                for c in copies), "the copies %r lie outside the view %r" %
            (copies, (zleft, ztop, zbottom, zright)))


journey.run(steps)
