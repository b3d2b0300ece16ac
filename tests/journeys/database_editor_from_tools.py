#!/usr/bin/python3
"""Journey: the database editor started from the main program's Tools menu, with fresh settings,
on the sample: the shipped component database (a copy) chosen in Options > Data base..., then
Tools > Database editor opens the editor on that database with its Parts table, without a
question; a type typed into the grid's first row reaches the file, read back with python3's
sqlite3; the editor ends with its window and the program keeps running."""

import os
import shutil
import sqlite3

import journey

OPTIONS = "^Options$"
CHOOSER = "^Open database$"
EDITOR = "^Kvndb - "


def value(database, sql):
    with sqlite3.connect(database) as db:
        return db.execute(sql).fetchone()[0]


def steps(j):
    database = j.path("work", "Components.sqlite")
    shutil.copy(os.path.join(os.path.dirname(os.path.dirname(j.sample)), "Database",
                             "Components.sqlite"), database)
    items = j.tools_menu_items("tools_menu.png")
    j.check("Database editor" in items, "a Database editor entry in the Tools menu: %r" % items)

    # The user's database, chosen as Options > Data base offers it.
    j.menu_item("alt+o", "Options", "Data base...")
    j.answer(OPTIONS)
    j.click(*j.widget_centre("DbFileButton"))
    j.open_database_file(database)
    j.expect(lambda: "Components" in str(j.dialog_text("DbFileLabel")), True,
             "the page names the chosen database")
    j.answer(OPTIONS)
    j.click(*j.widget_centre("SetupButton"))
    j.wait_window_gone(OPTIONS)

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Database editor")
    editor = j.answer(EDITOR)
    j.screenshot("database_editor.png", j.geometry(editor))
    j.check(not j.windows(CHOOSER), "the editor asked for a table it was given")
    j.key("ctrl+Home", "Right", "Right", "F2", "ctrl+a")
    j.type("Typed from the Tools menu")
    j.key("Return")
    j.expect(lambda: value(database, "SELECT COUNT(*) FROM Parts "
                                     "WHERE TYP = 'Typed from the Tools menu'"), 1,
             "the typed type in the chosen database")
    j.key("alt+F4")
    j.wait_window_gone(EDITOR)
    j.check(j.process.poll() is None, "the program still runs")
    j.answer("^MrlCAD - ")


journey.run(steps, first_start=True)
