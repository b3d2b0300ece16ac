#!/usr/bin/python3
"""Journey: the database editor kvndb started from its desktop entry, as a user starts it, on a
copy of the shipped component database with fresh settings: it asks for the components' table,
Parts is chosen by its keys and Next shows it in the grid with its tool bar's pictures (the
program found its own folder though the entry names it by its bare name on the search path); a
type typed into the first row reaches the file, read back with python3's sqlite3; File > Open of
a damaged database file shows an error and no table list; the editor ends with its window."""

import editor_journey
import journey

QUESTION = "^Open database$"


class EntryJourney(editor_journey.EditorJourney):
    def start(self):
        self.prepare()
        self.process = self.launch_entry(self.program, [self.database])
        self.main_window = self.wait_window("^Kvndb - ")


def steps(j):
    question = j.answer(QUESTION)
    j.screenshot("database_editor_entry_question.png", j.geometry(question))
    # The list's first row (Parts), then Next.
    j.key("Home", "Tab", "space")
    j.wait_window_gone(QUESTION)
    j.answer("^Kvndb - ")
    first = j.value("SELECT TYP FROM Parts ORDER BY rowid LIMIT 1")
    j.key("ctrl+Home", "Right", "Right", "F2", "ctrl+a")
    j.type("Typed from the entry")
    j.key("Return")
    j.expect(lambda: j.value("SELECT COUNT(*) FROM Parts WHERE TYP = 'Typed from the entry'"), 1,
             "the typed type in the file (it was %r)" % first)
    j.screenshot("database_editor_entry.png", j.geometry(j.main_window))
    with open(j.path("gio.log"), errors="replace") as f:
        missing = [line for line in f if "cannot be read" in line]
    j.check(not missing, "the program's own files found: %r" % missing)

    # A damaged database file: an error names it, where an empty table list stood without a word.
    broken = j.path("work", "Broken.sqlite")
    with open(broken, "wb") as f:
        f.write(b"SQLite format 3\0" + b"Z" * 3000)
    j.answer("^Kvndb - ")
    files = j.new_window(lambda: j.key("ctrl+o"), "the file dialog")
    j.wait_new_active(QUESTION, set(), "the file dialog active")
    j.key("ctrl+a")
    j.type(broken)
    j.key("Return")
    journey.wait_for(lambda: files not in j.windows(QUESTION), "the file dialog gone")
    shown = journey.wait_for(lambda: ("error" if j.windows("^Error$") else None) or
                             ("tables" if j.windows(QUESTION) else None),
                             "an error or the table list")
    j.screenshot("database_editor_entry_broken.png")
    j.check(shown == "error", "the damaged file offered an empty table list, no message")
    # The file's refusal, then that the database could not be opened.
    first = j.answer("^Error$")
    j.key("Return")
    j.wait_new_active("^Error$", {first}, "the second message")
    j.key("Return")
    j.wait_window_gone("^Error$")
    j.answer("^Kvndb")
    j.check(not j.windows(QUESTION), "a table list came after the error")
    j.key("alt+F4")
    journey.wait_for(lambda: j.process.poll() is not None, "the editor to end")


journey.run(steps, kind=EntryJourney)
