#!/usr/bin/python3
"""Journey: Tools > Project generator on the sample, whose page 2 has been given a variable list
(over /App, as the generator's own tag lists make it): "Create project definition file from the
active project" chosen by the arrow keys and Ok by Return brings the file dialog; Escape there
returns to the generator window, which takes the keys again; Ok once more, a file name typed and
Return: the run's message answers Return, the generator closes and the workbook, read by
openpyxl, holds the page's variable. Every window of the run answers the keys it gets; the main
window takes them afterwards."""

import os

import openpyxl

import journey

TITLE = "^Project generator$"
MESSAGE = "^Create project definition"  # the caption of the message that ends the run


def steps(j):
    app = j.obj("/App")
    # Page 2 (index 1) becomes a template page: a variable text and its page's variable list.
    j.check(j.call(app, "IApp", "PlaceText", "<V1/@1>", 1, 20000, 20000, 0, 0) != 0,
            "the variable text placed")
    j.check(bool(j.call(app, "IApp", "CreatePageTags", 1)), "the variable list made")

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Project generator")
    generator = j.answer(TITLE)
    j.key("Down", "Down")  # the third choice: the definition file from the active project
    j.key("Return")
    j.answer("^Save As$")
    j.key("Escape")
    j.wait_window_gone("^Save As$")
    journey.wait_for(lambda: j.active() == generator, "the generator window active again")

    target = j.path("work", "definition.xlsx")
    j.key("Return")
    j.answer("^Save As$")
    j.type(target)
    j.key("Return")
    j.wait_window_gone("^Save As$")
    # The run's message, in front of the generator window, answers Return; the generator
    # window closes after it.
    journey.wait_for(lambda: os.path.exists(target), "the definition file written")
    j.answer(MESSAGE)
    j.screenshot("message.png")
    j.key("Return")
    j.wait_window_gone(MESSAGE)
    j.wait_window_gone(TITLE)

    book = openpyxl.load_workbook(target, read_only=True)
    cells = {str(c) for sheet in book.worksheets for row in sheet.iter_rows(values_only=True)
             for c in row if c is not None}
    j.check(any("V1" in c for c in cells), "the variable V1 in the workbook: %r" % sorted(cells))

    # The main window answers again: Page Down shows the next page.
    j.go_to_page("2")


journey.run(steps)
