#!/usr/bin/python3
"""Journey: two fuses wired on a schematic page of the sample get their footprints of the same
names and a cable tray below them on the cabinet layout. The layout router, opened from its Tools entry, routes the layout
at once: the layout page becomes the current one and gains the router's lines, and the
window lists the links by class. Autoroute unchecked with the mouse takes the routed wires away
and checked again brings them back; Clear All and Exit erases everything the router drew and
closes the window. The Settings and Wires tabs over the routed page are kept as screenshots."""

import os

import journey

TITLE = "^Mechanical Layout Router$"


def layout_page(j):
    """The first ground-plane page of the sample."""
    for page in j.pages():
        if int(j.call(page, "IKvnPage", "Get_PageType")) == 1:
            return page
    raise journey.JourneyFailure("the sample has no layout page")


def layout_lines(j):
    lines = j.obj(j.call(layout_page(j), "IKvnPage", "Get_Lines"))
    return int(j.call(lines, "Collection", "Count"))


def place_fuse(j, page, x, y, name):
    symbols = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(j.sample))), "Symbols")
    fuse = j.obj(j.call(page, "IKvnPage", "PlaceSymbol", x, y, 0,
                        os.path.join(symbols, "IEC_FUSE.SYM")))
    j.call(fuse, "IKvnSymbol", "Set_Name", name)
    return fuse


def first_pin(j, symbol):
    pin = j.items(j.obj(j.call(symbol, "IKvnSymbol", "Get_Connections")))[0]
    return tuple(int(v) for v in j.call(pin, "IKvnStatusPoint", "GetXYZ"))


def wire_fuses(j):
    """-F91 wired to -F92 at the top of the second page; both on the layout page too."""
    schematic = j.pages()[1]
    f91 = place_fuse(j, schematic, 300000, 280000, "-F91")
    f92 = place_fuse(j, schematic, 380000, 280000, "-F92")
    wire = j.obj(j.call(j.obj(j.call(schematic, "IKvnPage", "Get_Lines")), "IKvnLines", "Add"))
    for point in (first_pin(j, f91), first_pin(j, f92)):
        j.call(wire, "IKvnLine", "AddPoint", *point)
    j.call(wire, "IKvnLine", "Set_Electrical", True)
    layout = layout_page(j)
    place_fuse(j, layout, 60000, 250000, "-F91")
    place_fuse(j, layout, 360000, 250000, "-F92")
    # A cable tray (style 15, pen 0, 5 mm wide) below both.
    tray = j.obj(j.call(j.obj(j.call(layout, "IKvnPage", "Get_Lines")), "IKvnLines", "Add"))
    for x in (40000, 400000):
        j.call(tray, "IKvnLine", "AddPoint", x, 225000, 0)
    j.call(tray, "IKvnLine", "Set_LineStyle", 15)
    j.call(tray, "IKvnLine", "Set_PenColor", 0)
    j.call(tray, "IKvnLine", "Set_Distance", 5000)


def steps(j):
    wire_fuses(j)
    before = layout_lines(j)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Layout router")
    window = j.answer(TITLE)
    j.expect(lambda: int(j.call(j.page(), "IKvnPage", "Get_PageType")), 1,
             "the layout page the current one")
    routed = layout_lines(j)
    j.check(routed > before, "the router drew on the layout page: %d lines, %d before"
            % (routed, before))
    j.screenshot("settings_tab.png")

    # Without autorouting only the air links stay; with it the wires come back.
    j.click_control("AutorouteCheckBox", dx=8)
    j.expect(lambda: layout_lines(j) < routed, True, "the routed wires gone")
    j.click_control("AutorouteCheckBox", dx=8)
    j.expect(lambda: layout_lines(j), routed, "the routed wires back")

    # The first tab lists the links.
    j.click_control("PageControl", dx=30, dy=12)
    j.expect(lambda: j.control_rect("LinkTreeView")[2] > 0, True, "the Wires tab shown")
    j.screenshot("wires_tab.png", j.geometry(window))
    j.screenshot("wires_tab_over_page.png")

    j.click_control("ClearAllButton")
    j.wait_window_gone(TITLE)
    j.expect(lambda: layout_lines(j), before, "everything the router drew erased")
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)


journey.run(steps)
