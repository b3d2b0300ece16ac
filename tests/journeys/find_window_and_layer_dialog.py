#!/usr/bin/python3
"""Journey: on the sample's page 2, Edit > Find by the menu's keys, "-K1" typed and Find next
(Return): the view zooms to the 50 mm the "Zoom area (mm)" box holds around the hit; 120 typed
into that box and Find next again: 120 mm. Esc closes the window. Then View > Layers: the active
layer renamed (Rename..., a new name, Return) shows its new name in the active-layer label at
once, and after OK in the status line; Invisible on the active layer says why it stays shown."""

import re

import journey


def zoom_size(j):
    """The width and height of the view's zoom box, in micrometres."""
    left, top, bottom, right = (int(v) for v in j.system_variable("CurrentZoom"))
    return right - left, top - bottom


def find_next_zooms_to(j, size_mm, before):
    """Find next by Return: the window names a hit and the view shows size_mm millimetres around
    it (the hits are small: the box is as large as the dialog asks, unless the sheet's edge
    cuts it)."""
    j.key("Return")
    j.expect(lambda: zoom_size(j) != before, True, "Find next to move the view")
    width, height = zoom_size(j)
    title = j.xdotool("getwindowname", j.windows("^Find")[0]).strip()
    j.check(re.match(r"^Find \(.*K1.*\)$", title), "the find window names its hit: %r" % title)
    size = size_mm * 1000
    j.check(size in (width, height) and size // 2 <= min(width, height) and
            max(width, height) <= size,
            "the view %r x %r around the hit for %d mm" % (width, height, size_mm))
    return width, height


def find_steps(j):
    j.go_to_page("2")
    j.menu_item("alt+e", "Edit", "Find")
    find = j.answer("^Find$")
    j.type("-K1")
    j.expect(lambda: j.control_text("ZoomSizeBox")[0], "50", "the zoom area the settings give")
    shown = find_next_zooms_to(j, 50, zoom_size(j))

    j.click_control("ZoomSizeBox")
    j.key("ctrl+a")
    j.type("120")
    j.expect(lambda: j.control_text("ZoomSizeBox")[0], "120", "the zoom area typed")
    find_next_zooms_to(j, 120, shown)

    j.check(j.active() == find, "the find window holds the keys")
    j.key("Escape")
    j.wait_window_gone("^Find")


def layer_steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+v", "View", "Layers")
    j.answer("^Layers$")
    active = j.dialog_text("ActiveLayName")
    number = active.split(":")[0]
    j.check(active.startswith(number + ":") and number.isdigit(), "the active layer: %r" % active)
    # The list starts on the active layer's row: Rename... renames it.
    j.key("alt+r")
    j.answer("^Rename$")
    j.key("ctrl+a")
    j.type("Wiring")
    j.key("Return")
    j.wait_window_gone("^Rename$")
    j.expect(lambda: j.dialog_text("ActiveLayName"), number + ":Wiring",
             "the active layer's new name in its label")

    # Invisible on the active layer: it stays shown, and the dialog says so.
    j.key("alt+i")
    j.expect(lambda: j.dialog_text("Line1"),
             "Layer %s is the active layer, which always shows: make another layer active to "
             "hide it." % number, "the word why the active layer stays shown")
    j.key("Return")
    j.expect(lambda: j.dialog_text("ActiveLayName"), number + ":Wiring", "the layer dialog back")
    j.key("alt+o")
    j.wait_window_gone("^Layers$")
    j.expect(lambda: j.control_text("StatusBarPanel1")[0], "Layer %s: Wiring" % number,
             "the status line names the renamed layer")


def steps(j):
    find_steps(j)
    layer_steps(j)


journey.run(steps)
