#!/usr/bin/python3
"""Journey: the net tracer opened from its Tools entry on the sample stands beside the drawing
(looked at in the screenshot). In nets mode, a click on -K1 with the symbol tool highlights its
nets on the page; expanded, a second click lists them in the tree (looked at). A click with the
line tool on the wire from L1 down to -Q1, then on the +24V wire at -G1, highlights the wire and
lists its net in the tree (looked at), and the page still draws the wire. Closed with Alt+F4, the window goes and the highlights stay."""

import dbus
import journey

TITLE = "^Travine$"
PIN_PICTURE_RED = (192, 0, 0)


def highlighted(j):
    return int(j.call(j.page(), "IKvnPage3", "Get_HighlightedObjectsCount", 1, 6))


def focus(j, window):
    j.xdotool("windowactivate", "--sync", window)
    journey.wait_for(lambda: j.active() == window, "the tracer active")


def click_symbol(j, centre):
    j.release_objects()
    j.glide(*j.drawing_spot(0.9, 0.9))
    j.click()
    j.key("s")
    j.glide(*centre)
    j.click()


def wire_to(j, name, pin):
    """The line of the current page that ends at the pin of that name of the symbol of that
    name, and its middle on the screen."""
    symbol = j.symbol(name)
    j.check(symbol is not None, "the sample's page 2 has " + name)
    pins = [p for p in j.items(j.obj(j.call(symbol, "IKvnSymbol", "Get_Connections")))
            if str(j.call(p, "IKvnConnection", "Get_PinName")) == pin]
    j.check(len(pins) == 1, "%s has one pin %s" % (name, pin))
    end = tuple(int(v) for v in j.call(pins[0], "IKvnStatusPoint", "GetXYZ"))[:2]
    lines = j.items(j.obj(j.call(j.page(), "IKvnFigure", "Get_Lines")))
    for line, points in zip(lines, j.lines()):
        if end in (points[0], points[-1]):
            (x0, y0), (x1, y1) = points[0], points[-1]
            return line, j.screen_point((x0 + x1) // 2, (y0 + y1) // 2)
    return None, None


def wire_highlighted(j, line):
    result, handled = j.call(line, "IKvnBase", "ExecuteByName", "GetPermanentSelectionActive",
                             dbus.Boolean(False, variant_level=1))
    return bool(handled) and bool(result)


def tree_rows(j):
    """The rows the tracer's tree shows, counted by the pin pictures' red."""
    box = j.find_colour(j.control_rect("NetTreeView"), PIN_PICTURE_RED)
    return 0 if box is None else box[3]


def drawn(j, spot):
    """Whether the page draws a vertical wire through the screen point: nearly every row of a
    narrow strip there shows something besides the background (the grid's dots, a few)."""
    x, y = spot
    strip = j.picture((x - 1, y - 10, 3, 21))
    rows = [strip[r * 9:r * 9 + 9] for r in range(21)]
    return sum(1 for row in rows if any(v < 200 for v in row)) >= 17


def steps(j):
    j.go_to_page("2")
    symbol = j.symbol("-K1")
    j.check(symbol is not None, "the sample's page 2 has -K1")
    centre = j.symbol_centre(symbol)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Net tracer")
    tracer = j.wait_window(TITLE)
    j.screenshot("tracer_compact.png")

    focus(j, tracer)
    j.key("alt+n")
    j.check(highlighted(j) == 0, "nothing highlighted before the click")
    click_symbol(j, centre)
    j.expect(lambda: highlighted(j) > 0, True, "the nets of -K1 highlighted on its page")

    # More, at the right of the bottom row of the compact window.
    x, y, w, h = j.geometry(tracer)
    j.glide(x + w * 3 // 4, y + h - 14)
    j.click()
    journey.wait_for(lambda: j.geometry(tracer)[3] > h, "the tracer expanded")
    click_symbol(j, centre)
    j.expect(lambda: highlighted(j) > 0, True, "the nets still highlighted")
    j.screenshot("tracer_expanded.png")

    for name, pin in [("-Q1", "1"), ("-G1", "+")]:
        line, wire = wire_to(j, name, pin)
        j.check(line is not None, "a wire ends at %s:%s" % (name, pin))
        j.check(not wire_highlighted(j, line), "the wire at %s not highlighted before" % name)
        tree = j.picture(j.control_rect("NetTreeView"))
        j.release_objects()
        # An empty spot clicked with the symbol tool: with the line tool it would start a line.
        j.glide(*j.drawing_spot(0.9, 0.9))
        j.key("s")
        j.click()
        j.key("l")
        j.glide(*wire)
        j.click()
        # The cross-hair's arms cover the wire while the pointer is on it.
        j.glide(*j.drawing_spot(0.9, 0.9))
        j.expect(lambda: wire_highlighted(j, line), True, "the wire at %s highlighted" % name)
        j.expect(lambda: j.picture(j.control_rect("NetTreeView")) != tree and tree_rows(j) > 0,
                 True, "the net of the wire at %s in the tree" % name)
        j.screenshot("tracer_wire%s.png" % name)
        j.check(drawn(j, wire), "the wire at %s still drawn after the click" % name)

    focus(j, tracer)
    j.key("alt+F4")
    j.wait_window_gone(TITLE)
    j.check(highlighted(j) > 0, "the highlights stay after closing")


journey.run(steps, first_start=True)
