#!/usr/bin/python3
"""Journey: Tools > Translate on the sample at a first start, a language pair typed, Next shows
the translation page with the first empty translation ready for typing. A translation is typed
and the grid's Edit button pressed, as a person ends the typing with it; Down, Edit again and
the next translation typed, ended by Return. Each translation is in the row it was typed in
(the Edit button dropped the first, so the translations stood one row off), the page's count of
texts without a translation is two lower, and the rows are read back through the program."""

import re

import journey
import translation_steps

PAGE = "^Translate project$"


def press_edit(j):
    x, y, w, h = (int(v) for v in j.system_variable("WidgetRect ToolBarTranslations.ActionEdit"))
    j.glide(x + w // 2, y + h // 2)
    j.click()


def missing(j):
    """The page's count of texts without a translation."""
    return int(re.search(r"(\d+) of them", j.dialog_text("LabelTop")).group(1))


def cell_text(j, row, column):
    """The text of the grid's cell, made the current one by a click on it."""
    x, y, w, h = (int(v) for v in j.system_variable("ControlRect StringGrid %d %d" %
                                                    (row, column)))
    j.click(x + w // 2, y + h // 2)
    return j.control_text("StringGrid")[0]


def steps(j):
    translation_steps.open_translation(j)
    j.answer("^Translate using dictionary$")
    j.key("Return")
    j.answer(PAGE)
    column = j.dialog_text("StringGrid").split("|").index("French")
    before = missing(j)
    # The page opens on the first empty translation, the first row of the grid.
    j.expect(lambda: j.control_text("StringGrid")[0], "", "the first empty translation current")
    j.type("Moteur")
    press_edit(j)
    j.expect(lambda: j.control_text("StringGrid")[0], "Moteur",
             "the typed translation kept in its cell")
    j.key("Down")
    press_edit(j)
    j.type("Pompe")
    j.key("Return")
    j.expect(lambda: missing(j) < before, True, "the translations stored")
    j.check(cell_text(j, 0, column) == "Moteur" and cell_text(j, 1, column) == "Pompe",
            "the translations in the rows they were typed in: %r, %r" %
            (cell_text(j, 0, column), cell_text(j, 1, column)))
    j.check(missing(j) <= before - 2, "both translations counted: %d texts without one, %d before"
            % (missing(j), before))
    # Cancel closes the page; the typed translations go when the question is answered Yes.
    x, y, w, h = (int(v) for v in j.system_variable("WidgetRect BtnCancel"))
    j.click(x + w // 2, y + h // 2)
    j.expect(lambda: j.dialog_text("qt_msgbox_label").startswith("Translations were changed"),
             True, "the question before the typed translations go")
    j.key("alt+y")
    j.wait_window_gone(PAGE)


journey.run(steps, first_start=True)
