"""The panel designer's form as the panel journeys reach it: opened from the Tools menu, and a
panel project read through its own Files menu and file dialog."""

import os
import shutil

import journey

TITLE = "^Tessaro$"


def open_form(j):
    """Tools > Panel designer over the drawing; the form once it holds the keys."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Panel designer")
    form = j.answer(TITLE)
    journey.wait_for(lambda: j.active() == form, "the form active")
    return form


def sample_copy(j):
    """The shipped sample panel project, copied into the journey's work folder."""
    project = j.path("work", "Distribution.TSRP")
    shutil.copy(os.path.join(os.path.dirname(j.program), "Samples", "Distribution.TSRP"), project)
    return project


def open_project(j, form, project):
    """Files, Open... and the project typed into the file dialog."""
    j.menu("alt+f", 1)
    j.answer("^Open$")
    j.type_file_name(project)
    j.key("Return")
    j.wait_window_gone("^Open$")
    journey.wait_for(lambda: j.active() == form, "the form active again")
