#!/usr/bin/python3
"""Journey: the exchange-file editor wendral started from its desktop entry, as a translator
starts it, on a copy of the shipped exchange file of the sample project (its texts in English
for German) with fresh settings: the file shows, Help > About shows the about box, a German
translation typed into the first row's German cell at once (typing opens the cell, Return
stores it) and one into another row's after Insert make closing the window ask to save, Yes
writes the file with the previous version kept as ".BAK"; started from the entry without a file it shows the empty window. The saved file is read
back with python3's XML reader; the screens are kept."""

import os

import journey
from editor_journey import ExchangeJourney, german

TITLE = "^Edit exchange file"


def steps(j):
    window = j.answer(TITLE + r" \[.*MotorStarter")
    j.screenshot("exchange_editor_file.png", j.geometry(window))
    before = german(j.database)
    j.check(len(before) >= 20 and not any(before.values()),
            "the sample's texts without German yet: %r" % before)

    j.key("alt+h")
    j.key("Return")
    about = j.answer("^About$")
    j.screenshot("exchange_editor_about.png", j.geometry(about))
    j.key("Return")
    j.wait_window_gone("^About$")
    j.answer(TITLE)

    # Focus into the table, then past the fixed and the source column to the first row's German
    # cell (the rows sorted by their source text: "-F2:2" first).
    x, y, w, h = j.geometry(window)
    j.click(x + w // 2, y + h * 3 // 4)
    # Typed into at once, as in a spreadsheet: no Insert first.
    j.key("ctrl+Home", "Right", "Right")
    j.type("Klemme F2:2")
    j.key("Return", "Escape")
    # Another row's German cell opened by Insert.
    j.key("Down", "Down", "Insert")
    j.key("ctrl+a")
    j.type("Mit Einfuegen getippt")
    j.key("Return", "Escape")
    j.key("alt+F4")
    question = j.answer("^Close$")
    j.screenshot("exchange_editor_save_question.png", j.geometry(question))
    j.key("alt+y")
    journey.wait_for(lambda: j.process.poll() is not None, "the editor to end")
    j.check(j.process.returncode == 0, "the editor ended with %r" % j.process.returncode)
    backup = j.path("work", "MotorStarter.BAK")
    j.check(os.path.exists(backup), "the previous version kept as MotorStarter.BAK")
    j.check(not any(german(backup).values()), "the backup holds the file as it was")
    translations = german(j.database)
    j.check(translations.get("-F2:2") == "Klemme F2:2",
            "the typed translation in the saved file: %r" % translations.get("-F2:2"))
    j.check("Mit Einfuegen getippt" in translations.values(),
            "the translation typed after Insert in the saved file: %r" %
            sorted(v for v in translations.values() if v))
    j.check(set(translations) == set(before), "every text kept")

    j.start_program([])
    empty = j.answer(TITLE + "$")
    j.screenshot("exchange_editor_empty.png", j.geometry(empty))
    j.key("alt+F4")
    journey.wait_for(lambda: j.process.poll() is not None, "the empty editor to end")


journey.run(steps, kind=ExchangeJourney)
