#!/usr/bin/python3
"""Journey: in the panel designer on the sample panel project, the first picker's module picture
is pressed and drawn onto the power supply's picture in the distribution tree's preview, then let
go: the combined breaker's fuse insert is asked for (OK), and the module joins the tree under the
supply (the module counts grow, the preview shows it,
looked at in the screenshot). Escape asks whether to save the change, Yes writes it and closes
the form: the project file's tree holds a seventh module fed from the supply."""

import os
import shutil

import journey

TITLE = "^Tessaro$"
# The kit's power-in picture.
SUPPLY = (250, 220, 60)


def tree_links(path):
    """The [CONN] lines of a panel project file: parent:child."""
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8-sig").splitlines()
    links, inside = [], False
    for line in lines:
        if line.startswith("["):
            inside = line.strip() == "[CONN]"
        elif inside and line.strip():
            links.append(line.strip())
    return links


def steps(j):
    project = j.path("work", "Distribution.TSRP")
    shutil.copy(os.path.join(os.path.dirname(j.program), "Samples", "Distribution.TSRP"), project)
    before = tree_links(project)

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Panel designer")
    form = j.answer(TITLE)
    journey.wait_for(lambda: j.above(form, j.main_window), "the form above the main window")
    j.menu("alt+f", 1)
    j.answer("^Open$")
    j.type_file_name(project)
    j.key("Return")
    j.wait_window_gone("^Open$")
    journey.wait_for(lambda: j.active() == form, "the form active again")
    journey.wait_for(lambda: j.shown("ScrollBoxPreview"), "the distribution tree's preview")

    counts = j.control_text("StatusBarDebugPanel2")[0]
    preview = j.control_rect("ScrollBoxPreview")
    supply = journey.wait_for(lambda: j.find_colour(preview, SUPPLY, tolerance=30),
                              "the supply's picture in the preview")
    x, y, w, h = j.control_rect("ImageR1")
    j.glide(x + w // 2, y + h // 2)
    j.press()
    j.glide(supply[0] + supply[2] // 2, supply[1] + supply[3] // 2, steps=12)
    j.release()
    # The picker shows a combined breaker: its fuse insert is asked for; OK takes the choice.
    j.answer("^Select a module$")
    j.key("Return")
    j.wait_window_gone("^Select a module$")
    j.expect(lambda: j.control_text("StatusBarDebugPanel2")[0] != counts, True,
             "the module counts after the drop (were %r)" % counts)
    j.screenshot("panel_drag_dropped.png", j.geometry(form))

    # Escape asks whether to save the change; Yes writes it and closes the form.
    # Only a window of the form's title: a hint may open at the same moment.
    shown = j.windows_now(TITLE)
    j.key("Escape")
    j.wait_new_active(TITLE, shown, "the question to save the changes, active")
    j.key("Return")
    j.wait_window_gone(TITLE)
    j.expect(lambda: len(tree_links(project)), len(before) + 1, "one more module in the file")
    added = [link for link in tree_links(project) if link not in before]
    j.check(len(added) == 1 and added[0].startswith("0:"),
            "the new module fed from the supply: %r" % added)


journey.run(steps, first_start=True)
