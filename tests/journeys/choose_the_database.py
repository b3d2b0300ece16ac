#!/usr/bin/python3
"""Journey: Options > Data base with the harness's settings, which switched the database off and
chose none (a first start takes the shipped one). "On" clicked: the file dialog comes, not a
login for no database; the shipped component database typed into it, its Parts table taken on
the wizard's table page, and the page names the database with the database on. "Choose the
database..." afterwards starts at the file dialog too, and given up it keeps the database."""

import os
import shutil

import journey

OPTIONS = "^Options$"
CHOOSER = "^Open database$"
LOGIN = "^Database login$"


def first_window(j):
    """The login or the file dialog, whichever the program shows first."""
    return journey.wait_for(lambda: ("login" if j.windows(LOGIN) else None) or
                            ("chooser" if j.windows(CHOOSER) else None),
                            "a login or the file dialog")


def steps(j):
    database = j.path("Components.sqlite")
    shutil.copy(os.path.join(os.path.dirname(os.path.dirname(j.sample)), "Database",
                             "Components.sqlite"), database)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+o", "Options", "Data base...")
    j.answer(OPTIONS)
    j.click(*j.widget_centre("DataBaseOn"))
    shown = first_window(j)
    j.screenshot("first_window.png")
    j.check(shown == "chooser", "a login for no database came instead of the file dialog")
    # The wizard's table page: Parts, the list's first entry, clicked, then Next.
    j.open_database_file(database, "table_page.png")
    j.check(not j.windows(LOGIN), "a login came after the file was chosen")
    j.expect(lambda: "Components" in str(j.dialog_text("DbFileLabel")), True,
             "the page names the chosen database")
    j.screenshot("database_page.png")

    j.click(*j.widget_centre("DbFileButton"))
    j.check(first_window(j) == "chooser", "Choose the database... asked a login first")
    j.answer(CHOOSER)
    # The file dialog given up, the wizard's first page offers the way back; Cancel there.
    before = j.windows_now(CHOOSER)
    j.key("Escape")
    j.wait_new_active(CHOOSER, before, "the wizard's first page")
    j.click(*j.widget_centre("CancelBtn"))
    j.wait_window_gone(CHOOSER)
    j.expect(lambda: "Components" in str(j.dialog_text("DbFileLabel")), True,
             "a cancelled choice keeps the database")


journey.run(steps)
