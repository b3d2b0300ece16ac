#!/usr/bin/python3
"""Journey: Tools > Panel designer on the sample opens the panel designer's form above the main
window, the program locked behind it; its own menu still answers the keys: Alt+F, Open... and the
sample panel project typed into the file dialog load it (looked at in the screenshot): the distribution tree's preview draws the project's
modules, and holding "Phases" down writes each module's phases over it in the phase colour
(looked at). Files > Save of the project as it came writes the shipped file's bytes again.
Files > Open of a text file "garbage" is refused with a message, the project open before stays
with its name and a save writes it, not the refused file. Escape
closes the form without a question, as nothing changed; the program's settings folder then holds
the designer's settings with the project at the top of its history and the form's size, and the
main window answers the keys again."""

import configparser
import os
import shutil

import journey

TITLE = "^Tessaro$"


def settings(j):
    """The designer's settings file in the program's settings folder, as Python reads it."""
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    ini.optionxform = str
    with open(j.path("settings", "Tessaro.ini"), "rb") as f:
        ini.read_string(f.read().decode("utf-8-sig"))
    return ini


def steps(j):
    project = j.path("work", "Distribution.TSRP")
    shipped = os.path.join(os.path.dirname(j.program), "Samples", "Distribution.TSRP")
    shutil.copy(shipped, project)

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Panel designer")
    form = j.answer(TITLE)
    journey.wait_for(lambda: j.above(form, j.main_window), "the form above the main window")

    # Files: New, then Open...
    j.menu("alt+f", 1)
    j.answer("^Open$")
    j.type_file_name(project)
    j.key("Return")
    j.wait_window_gone("^Open$")
    journey.wait_for(lambda: j.active() == form, "the form active again")
    j.screenshot("panel_designer_project.png")

    journey.wait_for(lambda: j.shown("ScrollBoxPreview"), "the distribution tree's preview")
    preview = j.control_rect("ScrollBoxPreview")
    j.expect(lambda: j.region_colours(preview) > 2, True, "module pictures in the preview")
    x, y, w, h = j.control_rect("ShowPhasesButton")
    j.glide(x + w // 2, y + h // 2)
    j.press()
    # The phase labels' colour of the settings, green.
    j.expect(lambda: j.find_colour(preview, (0, 128, 0), tolerance=40) is not None, True,
             "the phases written over the modules")
    j.screenshot("panel_designer_phases.png", j.geometry(form))
    j.release()
    j.expect(lambda: j.find_colour(preview, (0, 128, 0), tolerance=40) is None, True,
             "the phases gone when the button is let go")

    # Files > Save of the project as it came writes the shipped file's bytes again.
    with open(shipped, "rb") as f:
        sample = f.read()
    os.remove(project)
    j.menu("alt+f", 3)
    journey.wait_for(lambda: os.path.exists(project), "the project saved")
    with open(project, "rb") as f:
        j.check(f.read() == sample, "the sample saved as it came")

    # Files > Open of a file that is no panel project: refused naming it, the project open
    # before kept with its name, and a save writes that project, not the refused file.
    damaged = j.path("work", "bad.TSRP")
    with open(damaged, "w") as f:
        f.write("garbage\n")
    shown = set(j.windows(TITLE))
    j.menu("alt+f", 1)
    j.answer("^Open$")
    j.type_file_name(damaged)
    j.key("Return")
    j.wait_window_gone("^Open$")
    # The message carries the designer's title.
    box = journey.wait_for(lambda: next(iter(set(j.windows(TITLE)) - shown), None),
                           "a message about the damaged file")
    journey.wait_for(lambda: j.active() == box, "the message holding the keys")
    j.screenshot("panel_designer_damaged.png")
    j.key("Return")
    journey.wait_for(lambda: box not in j.windows(TITLE), "the message closed")
    journey.wait_for(lambda: j.active() == form, "the form active again")
    j.check(j.control_text("StatusBarDebugPanel0")[0] == "File: Distribution.TSRP",
            "the project kept: %r" % (j.control_text("StatusBarDebugPanel0"),))
    os.remove(project)
    j.menu("alt+f", 3)
    journey.wait_for(lambda: os.path.exists(project), "the kept project saved")
    with open(damaged) as f:
        j.check(f.read() == "garbage\n", "the refused file untouched")

    # The second page tab: the panel view of the project's panel.
    j.click_control("PageControl -1 1")
    journey.wait_for(lambda: j.shown("ScrollBoxPanel"), "the panel view")
    j.click_control("CheckBoxDoubleSize", dx=8)
    j.screenshot("panel_designer_panel.png", j.geometry(form))

    j.key("Escape")
    j.wait_window_gone(TITLE)
    ini = settings(j)
    j.check(ini.has_section("HistoryProjects"), "a history in the settings: %r" % ini.sections())
    first = ini["HistoryProjects"].get("1", "")
    j.check(first == project, "the project at the top of the history: %r" % first)
    j.check(ini.has_section("FormTessaro"), "the form's size kept: %r" % ini.sections())

    # The main window answers again: Page Down shows the next page.
    j.go_to_page("2")


journey.run(steps, first_start=True)
