#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings; Tools > Layout router routes the
sample's cabinet layout as it ships: the layout page becomes the current one and gains a routed
wire for each of the 17 links between its devices (the main circuit's poles -Q1, -K1, -F2 to the
terminals -X1, the supply -F3, -G1 and the control wires of -K1, -F2 and -A1), none failing,
every point of them inside the page's drawing area, whose title block stays. Autoroute
unchecked with the mouse takes the routed wires away and checked again brings them back; the
Wires tab lists the links. Clear All and Exit erases everything the router drew and closes the
window; the router opened again routes the page anew, and Escape closes it with the wires kept
on the page, which the end shows."""

import journey

TITLE = "^Mechanical Layout Router$"
LINKS = 17
DEVICES = {"-Q1", "-K1", "-F2", "-F3", "-G1", "-A1", "-X1.1", "-X1.2", "-X1.3", "-X1.PE"}


def function_text(j, line):
    """The line's function text; empty without one (the bus names no object "/")."""
    texts = str(j.call(line, "IKvnLine", "Get_LineTexts"))
    if texts == "/":
        return ""
    text = str(j.call(j.obj(texts), "IKvnSymbolTexts", "Get_FunctionText"))
    return "" if text == "/" else str(j.call(j.obj(text), "IKvnText", "Get_Text"))


def router_lines(j, page, kind):
    """The points of the layout page's lines the router drew as that kind ("autorouted wire",
    "autorouter failure", ...)."""
    found = []
    for line in j.items(j.obj(j.call(page, "IKvnFigure", "Get_Lines"))):
        if "(%s)" % kind in function_text(j, line):
            points = j.obj(j.call(line, "IKvnLine", "Get_Points"))
            found.append([tuple(int(v) for v in j.call(p, "IKvnStatusPoint", "GetXYZ"))[:2]
                          for p in j.items(points)])
    return found


def line_count(j, page):
    return int(j.call(j.obj(j.call(page, "IKvnFigure", "Get_Lines")), "Collection", "Count"))


def open_router(j, index):
    j.menu_item("alt+t", "Tools", "Layout router")
    window = j.answer(TITLE)
    j.expect(lambda: int(j.call(j.page(), "IKvnPage", "Get_PageType")), 1,
             "the layout page the current one")
    j.expect(lambda: len(router_lines(j, j.pages()[index], "autorouted wire")), LINKS,
             "a routed wire per link of the cabinet's devices")
    return window


def steps(j):
    index = j.layout_page_index()
    page = j.pages()[index]
    j.check(DEVICES <= set(j.symbol_names(page)),
            "the cabinet's devices on the layout page: %r" % sorted(j.symbol_names(page)))
    before = line_count(j, page)
    # The page's own lines before routing: the cabinet's frame holds them all.
    points = [p for line in j.lines(page) for p in line]
    frame = (min(p[0] for p in points), min(p[1] for p in points),
             max(p[0] for p in points), max(p[1] for p in points))
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    window = open_router(j, index)
    routed = line_count(j, page)
    j.check(not router_lines(j, page, "autorouter failure"), "no link failed")
    # Inside the cabinet's frame, which lies in the sheet above the title block: the program's
    # drawing area of the page ends at the title block's top.
    left, bottom, right, top = frame
    out = [p for wire in router_lines(j, page, "autorouted wire") for p in wire
           if not (left <= p[0] <= right and bottom <= p[1] <= top)]
    j.check(not out, "every routed point inside the cabinet's frame %r: %r" % (frame, out[:5]))
    area = [int(v) for v in j.call(j.obj("/App"), "IApp", "GetPageBox", index)]
    j.check(area[1] < bottom and 0 < left and right < 420000 and top < 297000,
            "the cabinet's frame %r on the A3 sheet above the title block (area %r)" %
            (frame, area))
    header = str(j.call(j.obj("/App"), "IApp", "GetHeaderFileName", index))
    j.check(header.upper().startswith("TITLE_A3"), "the layout page's title block: %r" % header)
    j.screenshot("settings_tab.png")

    # Without autorouting only the air links stay; with it the wires come back.
    j.click_control("AutorouteCheckBox", dx=8)
    j.expect(lambda: len(router_lines(j, page, "autorouted wire")), 0, "the routed wires gone")
    j.click_control("AutorouteCheckBox", dx=8)
    j.expect(lambda: line_count(j, page), routed, "the routed wires back")

    # The first tab lists the links.
    j.click_control("PageControl", dx=30, dy=12)
    j.expect(lambda: j.control_rect("LinkTreeView")[2] > 0, True, "the Wires tab shown")
    j.screenshot("wires_tab.png", j.geometry(window))

    j.click_control("ClearAllButton")
    j.wait_window_gone(TITLE)
    j.expect(lambda: line_count(j, page), before, "everything the router drew erased")

    # Routed again, and kept on the page when the window closes.
    open_router(j, index)
    j.key("Escape")
    j.wait_window_gone(TITLE)
    j.check(len(router_lines(j, page, "autorouted wire")) == LINKS,
            "the routed wires kept after the window closed")
    # The end shows the routed page whole; the harness then ends the program and checks it.
    j.menu_item("alt+v", "View", "Zoom all")

    def whole_page():
        left, top, bottom, right = (int(v) for v in j.system_variable("CurrentZoom"))
        return abs(right - left) > 380000 and abs(top - bottom) > 250000
    j.expect(whole_page, True, "the whole page in the view")


journey.run(steps, first_start=True)
