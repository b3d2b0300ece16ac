#!/usr/bin/python3
"""Journey: Tools > Translate opens the translation wizard over the saved sample. A language
pair is typed on the start page, Next reloads the project and loads its
texts; with no dictionary active the wizard says so and shows the translation page with the
texts. Both pages are kept as screenshots; closing it stores the chosen pair in the plug-in's
configuration."""

import os

import journey

TITLE = "^Translate$"


def steps(j):
    ini = j.path("settings", "Translate.ini")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Translate")
    window = j.answer(TITLE)
    # The From list holds the keys first; typed names select a language in each list.
    j.type("English")
    j.key("Tab")
    j.type("French")
    j.screenshot("translation_start_page.png", j.geometry(window))
    # To the check box, Options, Cancel, then Next.
    j.key("Tab", "Tab", "Tab", "Tab", "space")
    note = j.answer("^Translate using dictionary$")
    j.key("Return")
    j.wait_window_gone("^Translate using dictionary$")
    # The translation page has a title of its own.
    window = j.answer("^Translate project$")
    j.screenshot("translation_page.png", j.geometry(window))
    j.key("alt+F4")
    j.wait_window_gone("^Translate project$")
    journey.wait_for(lambda: os.path.exists(ini), "the configuration written")
    with open(ini, encoding="utf-8", errors="replace") as f:
        text = f.read()
    pair = [line for line in text.splitlines()
            if line.startswith(("LastSrcLanguage=", "LastDstLanguage="))]
    j.check(len(pair) == 2 and all(line.split("=")[1] not in ("", "0") for line in pair),
            "the pair stored: %r" % pair)


journey.run(steps)
