#!/usr/bin/python3
"""Journey: the DWG/DXF map editor. Tools > DWG/DXF map editor starts it from the program, and
Alt+F4 ends it. Started from its own desktop entry on a copy of the shipped map (ACAD.MAP) with
fresh settings, its Load drawing button loads a drawing chosen in the file dialog, whose
summary is closed with Return; the tab arrows scroll the page tabs; on the block page the block
PLACER, chosen by typing its name in the drawing's list, is dragged with the mouse onto the
receiver RELAY: the drawing's list shows it marked, and Save (Alt+S) writes it into the map,
whose own section stays, as python3's INI reader reads the file. The pages and lists are found
in the window's picture: the editor is a program of its own, which the program's control places
do not reach."""

import configparser
import os
import shutil

import journey
from pictures import rows, white_boxes

EDITOR = "map options"


borders_y = [0]
# The selection's colour in the list (the style's highlight).
HIGHLIGHT = (48, 140, 198)


def mapped(path):
    """The map's RELAY receiver and its foreign key, as Python's INI reader reads the file."""
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    ini.optionxform = str
    with open(path, "rb") as f:
        data = f.read()
    ini.read_string(data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff")
                                else "utf-8-sig"))
    return (ini.get("SymbolTypes", "RELAY", fallback=None),
            ini.get("System", "Description", fallback=None))


def tab_borders(j, region):
    """The x of the page tabs' borders, inside the window: the first row from the top whose
    dark pixels are a few lines apart, as the tabs' borders are just under their top."""
    picture = rows(j, region)
    # The tab arrows at the bar's right end are left out: their arrow heads differ row by row.
    tabs = region[2] - 50
    for y in range(10, min(200, len(picture) - 8)):
        dark = [x for x, c in enumerate(picture[y][:tabs]) if max(c) < 190]
        below = [x for x, c in enumerate(picture[y + 1][:tabs]) if max(c) < 190]
        # Tabs touch: no two borders closer than a short caption (buttons stand apart).
        if (7 <= len(dark) <= 20 and dark == below and
                all(b - a >= 20 for a, b in zip(dark, dark[1:]))):
            borders_y[0] = y + 8
            return dark
    return []


def steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "DWG/DXF map editor")
    first = j.answer(EDITOR)
    j.screenshot("map_editor_from_tools.png", j.geometry(first))
    j.key("alt+F4")
    j.wait_window_gone(EDITOR)

    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                          "mapeditor", "core", "tests", "fixtures", "def_first.dxf")
    drawing = j.path("work", "X.dxf")
    shutil.copy(source, drawing)
    mapfile = j.path("work", "ACAD.MAP")
    shutil.copy(j.program_file("ACAD.MAP"), mapfile)
    shipped = mapped(mapfile)[1]
    j.check(shipped, "the shipped map's description: %r" % (shipped,))
    nordeck = os.path.join(os.path.dirname(j.program), "nordeck")
    j.launch_entry(nordeck, [mapfile])
    window = j.answer(r"ACAD\.MAP")
    # Load drawing, the fifth button of the top row (the window opens at its least width).
    x, y, w, h = j.geometry(window)
    before = j.active()
    j.glide(x + 397, y + 19)
    j.click()
    j.wait_new_active(".*", {before}, "the drawing's file dialog")
    j.key("ctrl+a")
    j.type(drawing)
    j.key("Return")
    summary = j.answer("X.dxf")
    j.screenshot("map_editor_summary.png", j.geometry(summary))
    j.key("Return")
    window = j.answer(r"ACAD\.MAP")
    j.screenshot("map_editor_start.png", j.geometry(window))
    x, y, w, h = j.geometry(window)
    borders = tab_borders(j, (x, y, w, h))
    j.check(len(borders) >= 7, "the page tabs found: %r" % borders)
    before = j.picture((x, y, w, h))
    j.glide(x + (borders[5] + borders[6]) // 2, y + borders_y[0])
    j.click()
    journey.wait_for(lambda: j.picture((x, y, w, h)) != before, "the block page shown")

    boxes = white_boxes(rows(j, (x, y, w, h)))
    lists = [b for b in boxes if b[0] < w // 3]
    j.check(lists, "the drawing's list found among %r" % boxes)
    drawing_list = max(lists, key=lambda b: b[3])
    receivers = sorted((b for b in boxes if 80 <= b[2] <= 200 and 40 <= b[3] <= 90),
                       key=lambda b: (b[1], b[0]))
    j.check(receivers, "the receivers found among %r" % boxes)
    relay = receivers[0]
    lx, ly, lw, lh = drawing_list
    # A click on the list's empty end, then the name typed: the list selects it.
    j.glide(x + lx + lw // 2, y + ly + lh - 10)
    j.click()
    j.type("PLACER")
    area = (x + lx, y + ly, lw, lh)
    row = journey.wait_for(lambda: j.find_colour(area, HIGHLIGHT), "PLACER chosen")
    j.screenshot("map_editor_chosen.png", j.geometry(window))
    j.glide(row[0] + row[2] // 4, row[1] + row[3] // 2)
    j.press()
    j.glide(x + relay[0] + relay[2] // 2, y + relay[1] + relay[3] // 2, steps=16)
    j.release()
    journey.wait_for(lambda: not j.find_colour(area, HIGHLIGHT) or
                     j.picture((x, y, w, h)) != before, "the drop shown")
    j.screenshot("map_editor_dropped.png", j.geometry(window))
    j.key("alt+s")
    j.expect(lambda: "PLACER" in (mapped(mapfile)[0] or "") and mapped(mapfile)[1] == shipped,
             True, "PLACER mapped to RELAY in the saved map, its own section kept")
    # The tab bar's right arrow (its right end) scrolls the tabs: their row shows anew.
    x, y, w, h = j.geometry(window)
    strip = (x + 10, y + borders_y[0] - 8, w - 70, 16)
    tabs = j.picture(strip)
    j.glide(x + w - 18, y + borders_y[0])
    j.click()
    journey.wait_for(lambda: j.picture(strip) != tabs, "the tabs scrolled by the arrow")
    j.screenshot("map_editor_scrolled.png", j.geometry(window))
    j.key("alt+F4")
    j.wait_window_gone(EDITOR)


journey.run(steps)
