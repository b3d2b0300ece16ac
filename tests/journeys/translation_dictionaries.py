#!/usr/bin/python3
"""Journey: the translation plug-in's Dictionaries entry of the Tools menu opens the window of
active dictionaries over the program, without any other window of the plug-in; closed with its
close key, the run stores the plug-in's configuration in the program's settings folder. The
window is kept as a screenshot. The Translate entry of the same module is in the menu
too."""

import os

import journey

TITLE = "^Dictionary$"


def steps(j):
    ini = j.path("settings", "Translate.ini")
    j.check(not os.path.exists(ini), "no configuration before the run")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Dictionaries")
    window = j.answer(TITLE)
    j.screenshot("translation_dictionaries.png", j.geometry(window))
    j.key("alt+F4")
    j.wait_window_gone(TITLE)
    journey.wait_for(lambda: os.path.exists(ini), "the configuration written")
    # The module's other entry is offered beside it.
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.open_menu("alt+t")
    items = [str(t) for t in j.system_variable("MenuItems Tools")]
    j.check("Translate" in items, "the Translate entry in the Tools menu: %r" % items)
    j.key("Escape")

journey.run(steps)
