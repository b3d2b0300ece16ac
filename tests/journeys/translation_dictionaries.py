#!/usr/bin/python3
"""Journey: the translation plug-in's Dictionaries entry of the Tools menu opens the window of
active dictionaries over the program, without any other window of the plug-in; its Create New
asks for the languages and then for the file in the user's folder, not the settings folder, and
opens the new dictionary in its window with the whole tool bar; closed with its close key, the
run stores the plug-in's configuration in the program's settings folder. The
window is kept as a screenshot. The Translate entry of the same module is in the menu
too."""

import os

import dbus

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
    # Create New: the languages, then the file, proposed in the user's folder, not the settings
    # folder; the new dictionary opens in its window.
    j.key("alt+n")
    j.answer("^Create new text dictionary$")
    j.key("Return")
    j.answer("^Create New$")
    folder = j.dialog_text("lookInCombo")
    j.screenshot("translation_dictionaries_create.png")
    j.check(os.path.realpath(folder) != os.path.realpath(j.path("settings")),
            "Create New proposes the settings folder %r" % folder)
    words = j.path("work", "Words.MDB")
    j.key("ctrl+a")
    j.type(words)
    j.key("Return")
    dictionary = j.answer(r"^Dictionary \[")
    j.screenshot("translation_dictionary_window.png", j.geometry(dictionary))
    # Its whole tool bar shows, none of its buttons in the overflow menu.
    try:
        more = j.system_variable("WidgetRect qt_toolbar_ext_button")
    except dbus.DBusException:
        more = None
    j.check(more is None, "the dictionary window's tool bar overflows: %r" % (more,))
    x, y, w, h = (int(v) for v in j.system_variable("WidgetRect StringGrid"))
    j.check(w >= 400, "the dictionary's grid is %d pixels wide" % w)
    # The columns name their languages alike, by the tool texts' names.
    titles = [t for t in j.dialog_text("StringGrid").split("|") if t]
    j.check(titles == ["ENGLISH", "German"], "the columns' languages: %r" % titles)
    j.key("alt+F4")
    j.wait_window_gone(r"^Dictionary \[")
    j.answer(TITLE)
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

journey.run(steps, first_start=True)
