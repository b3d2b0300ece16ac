#!/usr/bin/python3
"""Journey: the exchange-file editor wendral started as the translation plug-in starts it, on a
copy of an exchange file with three languages and the settings folder as "/N:": the file shows
with its equal texts in one row, Help > About shows the about box, a German translation typed
over the first row's in the grid (Insert opens the cell, Return stores it) makes closing the window ask to save,
Yes writes the file with the previous version kept as ".BAK"; started without a file it shows
the empty window. The saved file is read back with python3's XML reader; the screens are kept."""

import os
import subprocess
import xml.etree.ElementTree as ElementTree

import editor_journey
import journey

TITLE = "^Edit exchange file"


class ExchangeJourney(editor_journey.EditorJourney):
    """The harness's display, input and folders with wendral on a copy of the exchange file."""

    def start(self):
        self.prepare()
        self.start_program([self.database])

    def start_program(self, arguments):
        self.log = open(self.path("program.log"), "ab")
        self.process = subprocess.Popen([self.program] + arguments +
                                        ["/N:" + self.path("settings")],
                                        env=self.env, stdout=self.log, stderr=subprocess.STDOUT,
                                        cwd=self.path("work"), preexec_fn=journey.end_with_parent)
        self.processes.append(self.process)
        self.main_window = self.wait_window(TITLE)


def german(path):
    """The German translations of the file's texts, by source value."""
    root = ElementTree.parse(path).getroot()
    found = {}
    for text in root.iter("Text"):
        value = text.findtext("Value")
        for translation in text.iter("Translation"):
            if translation.get("LangID") == "1031" and value is not None:
                found.setdefault(value, translation.findtext("Value"))
    return found


def steps(j):
    window = j.answer(TITLE + r" \[.*pump_station")
    j.screenshot("exchange_editor_file.png", j.geometry(window))

    j.key("alt+h")
    j.key("Return")
    about = j.answer("^About$")
    j.screenshot("exchange_editor_about.png", j.geometry(about))
    j.key("Return")
    j.wait_window_gone("^About$")
    j.answer(TITLE)

    # Focus into the table's empty part, then past the fixed and the source column to the first
    # row's German cell (the rows sorted by their source text: "Control cabinet" first).
    x, y, w, h = j.geometry(window)
    j.click(x + w // 2, y + h * 3 // 4)
    j.key("ctrl+Home", "Right", "Right", "Insert")
    j.key("ctrl+a")
    j.type("Motor typed")
    j.key("Return", "Escape")
    j.key("alt+F4")
    question = j.answer("^Close$")
    j.screenshot("exchange_editor_save_question.png", j.geometry(question))
    j.key("alt+y")
    journey.wait_for(lambda: j.process.poll() is not None, "the editor to end")
    j.check(j.process.returncode == 0, "the editor ended with %r" % j.process.returncode)
    backup = j.path("work", "pump_station.BAK")
    j.check(os.path.exists(backup), "the previous version kept as pump_station.BAK")
    j.check(german(backup).get("Control cabinet") == "Schaltschrank",
            "the backup holds the old translation")
    translations = german(j.database)
    j.check(translations.get("Control cabinet") == "Motor typed",
            "the typed translation in the saved file: %r" % translations)
    j.check(translations.get("Pump") == "Pumpe", "the other translations kept: %r" % translations)

    j.start_program([])
    empty = j.answer(TITLE + "$")
    j.screenshot("exchange_editor_empty.png", j.geometry(empty))
    j.key("alt+F4")
    journey.wait_for(lambda: j.process.poll() is not None, "the empty editor to end")


journey.run(steps, kind=ExchangeJourney)
