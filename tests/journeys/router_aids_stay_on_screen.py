#!/usr/bin/python3
"""Journey: a first start on the sample; Tools > Layout router routes the cabinet layout and
draws, as it does by default, the air links of the links and the force arrows of the devices
beside the routed wires; Escape closes it with its drawings kept. The screen shows the air links
and arrows in their colours. File > Export > PDF: the layout page, rendered in colour, shows the
routed wires, its frame and title block, and no ink in the colours of the air links and arrows:
they help on screen and stay off paper."""

import os

import dbus

import journey
import pdf_pages

TITLE = "^Mechanical Layout Router$"
# The router's colours (its settings' defaults, TColor 00BBGGRR as r, g, b): air links of wires,
# cables and jumpers, force arrows.
AIDS = {"air link of a wire": (0xC0, 0x80, 0x40), "air link of a cable": (0x40, 0x60, 0xC0),
        "air link of a jumper": (0x40, 0xC0, 0x40), "force arrow": (0x80, 0xB0, 0x80)}
TOLERANCE = 24


def aid_lines(j, page):
    """The layout page's lines the router drew as air links and arrows (their ids)."""
    found = 0
    for line in j.items(j.obj(j.call(page, "IKvnFigure", "Get_Lines"))):
        result, handled = j.call(line, "IKvnBase", "ExecuteByName", "GetInternalAPIID",
                                 dbus.Int32(0, variant_level=1))
        value = int(result) & 0xFFFFFFFF if handled else 0
        if value >> 28 == 0xF and not value & 0x04000000 and value & 0x03000000:
            found += 1
    return found


def steps(j):
    index = j.layout_page_index()
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Layout router")
    j.answer(TITLE)
    page = j.pages()[index]
    j.expect(lambda: aid_lines(j, page) > 0, True, "the router's air links and arrows drawn")
    j.key("Escape")
    j.wait_window_gone(TITLE)
    aids = aid_lines(j, page)
    j.check(aids > 0, "the air links and arrows kept on the page")
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", page)
    j.menu_item("alt+v", "View", "Zoom all")
    j.move(5, 5)
    view = j.view_region()
    journey.wait_for(lambda: j.find_colour(view, AIDS["air link of a wire"], TOLERANCE),
                     "the air links shown on the screen")
    j.check(j.find_colour(view, AIDS["force arrow"], TOLERANCE) is not None,
            "the force arrows shown on the screen")
    j.screenshot("screen.png", view)

    pdf = pdf_pages.export(j)
    folder = j.path("renderings")
    os.makedirs(folder, exist_ok=True)
    counts, picture = pdf_pages.colour_pixels(pdf, index + 1, folder, AIDS)
    print("pixels in the aids' colours on the PDF's layout page: %r (%s)" % (counts, picture))
    j.check(not any(counts.values()),
            "the PDF's layout page shows no air link or arrow: %r (%s)" % (counts, picture))
    # Its routed wires, frame and title block are there, inside the frame.
    pdf_pages.check_pages(j, pdf, [index])
    j.check(aid_lines(j, page) == aids, "the aids still on the page after the export")


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
