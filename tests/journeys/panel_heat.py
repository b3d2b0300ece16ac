#!/usr/bin/python3
"""Journey: the panel designer's power-dissipation page over the sample panel project. Its tab
clicked, it shows the enclosure's calculated internal temperature and its
total dissipation. Another ambient temperature clicked in its list calculates
again, warmer; the advanced grid ticked with the mouse shows the extended values
(both looked at in the screenshots). Files, Save writes both choices into the panel project."""

import os
import re
import shutil

import journey

TITLE = "^Tessaro$"


def text(j, name):
    return j.control_text(name)[0]


def degrees(label):
    """The last number a label shows (the result of "(0 + 21.52) = 21.52 °C")."""
    found = re.findall(r"-?\d+(?:[.,]\d+)?", label)
    return float(found[-1].replace(",", ".")) if found else None


def saved(path, key):
    with open(path, "rb") as f:
        for line in f.read().decode("utf-8-sig", "replace").splitlines():
            if line.startswith(key + "="):
                return line.split("=", 1)[1].strip()
    return None


def steps(j):
    project = j.path("work", "Distribution.TSRP")
    shutil.copy(os.path.join(os.path.dirname(j.program), "Samples", "Distribution.TSRP"), project)
    ambient = int(saved(project, "AmbientTemp"))

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Panel designer")
    form = j.answer(TITLE)
    journey.wait_for(lambda: j.active() == form, "the form active")
    j.menu("alt+f", 1)
    j.answer("^Open$")
    j.type_file_name(project)
    j.key("Return")
    j.wait_window_gone("^Open$")
    journey.wait_for(lambda: j.active() == form, "the form active again")

    # The fifth page tab, clicked.
    j.click_control("PageControl -1 4")
    journey.wait_for(lambda: j.shown("StringGridHeat"), "the power-dissipation page shown")
    j.expect(lambda: degrees(text(j, "LabelCalculatedInternalTemp")) is not None, True,
             "an internal temperature calculated")
    before = degrees(text(j, "LabelCalculatedInternalTemp"))
    j.check(degrees(text(j, "LabelTotalDissipation")) is not None,
            "a total dissipation: %r" % text(j, "LabelTotalDissipation"))

    # The next temperature, clicked in the open list (0 to 60 °C in steps of 5).
    popup = j.new_window(lambda: j.click_control("ComboBoxAmbientTemp"), "the list to open")
    x, y, w, h = j.geometry(popup)
    rows = 13
    j.glide(x + w // 2, y + h * (2 * (ambient + 1) + 1) // (2 * rows))
    j.click()
    # The labels are empty while it calculates.
    j.expect(lambda: (degrees(text(j, "LabelCalculatedInternalTemp")) or before) > before, True,
             "the enclosure warmer than %s" % before)
    j.click_control("CheckBoxAdvGrid", dx=8)
    journey.wait_for(lambda: j.shown("StringGridHeat 0 9"), "the advanced grid's columns")
    j.screenshot("panel_heat_advanced.png", j.geometry(form))

    j.menu("alt+f", 3)
    j.expect(lambda: (saved(project, "AmbientTemp"), saved(project, "ExportOptionAdvHeatInfo")),
             (str(ambient + 1), "1"), "the choices in the saved project")
    j.key("Escape")
    j.wait_window_gone(TITLE)


journey.run(steps, first_start=True)
