#!/usr/bin/python3
"""Journey: the panel designer's six module and panel dialogs on the sample panel project, each
opened as a person opens it and looked at in its screenshot. A right click on a one-pole breaker
in the distribution tree's preview offers its menu: "Setup phases" opens the phase dialog,
"Add/Edit function" the added-picture dialog over the kit's pictures; Escape leaves both. On the
residual-current device "Setup amps" opens the amps dialog (Escape leaves it) and "Move
component" the move dialog, whose right arrow key moves the device past its sibling and Return
closes it. The first picker's combined breaker drawn onto the supply asks for its fuse insert in
the amps selection, and OK takes it. On the Panel page a double click on the panel's tab opens
the rename dialog; a new name typed and Return rename the panel. Escape asks whether to save,
Yes writes the file: the panel's new name, the device after its sibling and the seventh
module."""

import os
import shutil

import journey

TITLE = "^Tessaro$"
# The kit's pictures as the preview draws placed modules: 20 % darker.
PLACED_RCD = (184, 192, 204)
PLACED_MCB = (196, 196, 196)
SUPPLY = (250, 220, 60)
# The preview's menu of a module with siblings and children, and of one with siblings only.
PARENT_MENU = ["Delete from Preview and all connected components", "Move component",
               "Setup phases", "Setup amps"]
LEAF_MENU = PARENT_MENU + ["Add/Edit function"]


def sections(path):
    """The lines of each [SECTION] of a panel project file."""
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8-sig").splitlines()
    found, current = {}, None
    for line in lines:
        if line.startswith("["):
            current = found.setdefault(line.strip(), [])
        elif current is not None and line.strip():
            current.append(line.strip())
    return found


def pictures(j, region, colour, tolerance=3, run=40):
    """The boxes (x, y, width, height) on the screen of the pictures of that colour in the
    region, left to right: columns holding a vertical run of at least run such pixels, joined
    with their neighbours (a text's smoothed edges never make such a run)."""
    x0, y0, w, h = region
    data = j.picture(region)

    def near(i):
        return all(abs(data[i + k] - colour[k]) <= tolerance for k in range(3))
    spans = {}
    for x in range(w):
        length, best = 0, None
        for y in range(h):
            if near((y * w + x) * 3):
                length += 1
                if length >= run and (best is None or length > best[1] - best[0]):
                    best = (y - length + 1, y + 1)
            else:
                length = 0
        if best:
            spans[x] = best
    boxes = []
    for x in sorted(spans):
        top, bottom = spans[x]
        if boxes and boxes[-1][2] == x:
            b = boxes[-1]
            boxes[-1] = [b[0], min(b[1], top), x + 1, max(b[3], bottom)]
        else:
            boxes.append([x, top, x + 1, bottom])
    return [(x0 + l, y0 + t, r - l, b - t) for l, t, r, b in boxes]


def centre(box):
    return box[0] + box[2] // 2, box[1] + box[3] // 2


def context_item(j, at, items, text):
    """The preview's menu opened by a right click at the point, alone (the form's own menu does
    not open over it); the pointer glides onto its item of that text (items: the menu's items,
    top to bottom), the program confirms it is the active one, and a click chooses it."""
    shown = set(j.windows(""))
    j.click(*at, button=3)
    menu = min(journey.wait_for(lambda: set(j.windows("")) - shown, "the preview's menu"))
    row = items.index(text)
    # A menu can still move once it is shown: aimed again while it stands elsewhere than where
    # the pointer was aimed, each time after the menu has taken the pointer.
    aimed = None
    while j.geometry(menu) != aimed:
        aimed = j.geometry(menu)
        x, y, w, h = aimed
        j.glide(x + w // 3, y + h * (2 * row + 1) // (2 * len(items)))
        j.wait_menu_item(None)
    j.wait_menu_item(text)
    opened = set(j.windows("")) - shown
    j.check(opened == {menu}, "one menu opened: %r" % [j.geometry(m) for m in opened])
    j.click()
    journey.wait_for(lambda: menu not in j.windows(""), "the menu to close")


def dialog(j, form, title, shot):
    """The dialog of that title above the form, holding the keys; its screenshot taken."""
    window = j.answer(title)
    journey.wait_for(lambda: j.above(window, form), "the dialog above the form")
    j.screenshot(shot, j.geometry(window))
    return window


def steps(j):
    project = j.path("work", "Distribution.TSRP")
    shutil.copy(os.path.join(os.path.dirname(j.program), "Samples", "Distribution.TSRP"), project)
    before = sections(project)

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Panel designer")
    form = j.answer(TITLE)
    j.menu("alt+f", 1)
    j.answer("^Open$")
    j.type_file_name(project)
    j.key("Return")
    j.wait_window_gone("^Open$")
    journey.wait_for(lambda: j.active() == form, "the form active again")
    journey.wait_for(lambda: j.shown("ScrollBoxPreview"), "the distribution tree's preview")
    preview = j.control_rect("ScrollBoxPreview")

    # The residual-current device and its three one-pole breakers one level below it, beside
    # the two three-pole breakers of the first level.
    rcd = journey.wait_for(lambda: pictures(j, preview, PLACED_RCD),
                           "the residual-current device in the preview")
    j.check(len(rcd) == 1, "one residual-current device: %r" % rcd)
    rcd = rcd[0]
    breakers = pictures(j, preview, PLACED_MCB)
    below = [b for b in breakers if b[1] > rcd[1] + rcd[3]]
    j.check(len(below) == 3, "three breakers below the device: %r of %r" % (below, breakers))
    breaker = centre(below[0])

    context_item(j, breaker, LEAF_MENU, "Setup phases")
    dialog(j, form, "^Phases$", "panel_dialog_phases.png")
    j.check(j.dialog_text("RadioButtonL1L2L3") == "L1 L2 L3",
            "the three phases' choice: %r" % j.dialog_text("RadioButtonL1L2L3"))
    j.key("Escape")
    j.wait_window_gone("^Phases$")

    # The added-picture dialog is titled with the module's description.
    context_item(j, breaker, LEAF_MENU, "Add/Edit function")
    dialog(j, form, "Circuit breaker 1-pole", "panel_dialog_added_picture.png")
    j.check(j.shown("ListBoxPictures"), "the list of pictures")
    j.key("Escape")
    j.wait_window_gone("Circuit breaker 1-pole")

    context_item(j, centre(rcd), PARENT_MENU, "Setup amps")
    dialog(j, form, "^Amps: 40$", "panel_dialog_amps.png")
    j.check(j.dialog_text("EditAmps") == "40", "the module's amps: %r" % j.dialog_text("EditAmps"))
    j.key("Escape")
    j.wait_window_gone("^Amps: ")

    context_item(j, centre(rcd), PARENT_MENU, "Move component")
    dialog(j, form, "^Move component$", "panel_dialog_move.png")
    j.key("Right")
    j.key("Return")
    j.wait_window_gone("^Move component$")

    # The first picker's combined breaker onto the supply: its fuse insert is asked for.
    supply = journey.wait_for(lambda: j.find_colour(preview, SUPPLY, tolerance=30),
                              "the supply's picture in the preview")
    x, y, w, h = j.control_rect("ImageR1")
    j.glide(x + w // 2, y + h // 2)
    j.press()
    j.glide(*centre(supply), steps=12)
    j.release()
    dialog(j, form, "^Select a module$", "panel_dialog_select_amps.png")
    j.key("Return")
    j.wait_window_gone("^Select a module$")

    # The Panel page: a double click on the panel's tab renames it.
    j.click_control("PageControl -1 1")
    journey.wait_for(lambda: j.shown("TabSetPanel"), "the panel's tabs")
    x, y, w, h = j.control_rect("TabSetPanel")
    j.double_click(x + 20, y + h // 2)
    dialog(j, form, "^Rename panel$", "panel_dialog_rename.png")
    j.check(j.dialog_text("EditPanelName") == "Panel1",
            "the panel's name to edit: %r" % j.dialog_text("EditPanelName"))
    j.key("ctrl+a")
    j.type("Kitchen")
    j.key("Return")
    j.wait_window_gone("^Rename panel$")

    # Escape asks whether to save the changes; Yes writes them and closes the form.
    shown = j.windows_now(TITLE)
    j.key("Escape")
    j.wait_new_active(TITLE, shown, "the question to save the changes, active")
    j.key("Return")
    j.wait_window_gone(TITLE)
    after = sections(project)
    panel = after["[PANELS]"][0].split("###")
    j.check(panel[5] == "Kitchen", "the panel renamed in the file: %r" % panel[5])
    names = [line.split("###")[-1] for line in after["[DATA]"]]
    old = [line.split("###")[-1] for line in before["[DATA]"]]
    j.check(len(names) == len(old) + 1, "one module more: %r" % names)
    j.check(names.index("-Q5") < names.index("-Q1"),
            "the device moved after its sibling: %r" % names)


journey.run(steps, first_start=True)
