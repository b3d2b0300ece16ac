#!/usr/bin/python3
"""Journey: the database editor kvndb on a copy of the shipped component database, its Parts
table shown. File > Open (Ctrl+O) of an empty file gave no message and an empty grid under the
old title, and any file that did not open dropped the open table. An empty file, a text file
and the database cut in half (under the names .MDB and .sqlite) are each refused: the message
names the file, the second one says the database was not opened, the title stays, and a type
typed into the grid afterwards still reaches Parts in the file (python3's sqlite3 reads it).
Started again on the database without a table, the table wizard shows its first table as the
chosen one: a click on Next opens it, where Next stayed grey until the table was clicked."""

import os
import sqlite3

import editor_journey
import journey

QUESTION = "^Open database$"  # the file dialog's title, and the table wizard's
ERROR = "^Error$"


def bad_files(j):
    folder = j.path("work", "bad")
    os.makedirs(folder)
    with open(j.database, "rb") as f:
        whole = f.read()
    files = {"empty.MDB": b"", "notes.MDB": b"Parts to order:\r\nK1 contactor\r\n",
             "empty.sqlite": b"", "cut.sqlite": whole[:len(whole) // 2],
             "cut.MDB": whole[:len(whole) // 2]}
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return [os.path.join(folder, name) for name in files]


def refused(j, path, title):
    files = j.new_window(lambda: j.key("ctrl+o"), "the file dialog")
    j.wait_new_active(QUESTION, set(), "the file dialog active")
    j.key("ctrl+a")
    j.type(path)
    j.key("Return")
    journey.wait_for(lambda: files not in j.windows(QUESTION), "the file dialog gone")
    # The file's refusal, then that the database could not be opened.
    first = j.answer(ERROR)
    j.screenshot("refused_%s.png" % os.path.basename(path), j.geometry(first))
    j.key("Return")
    j.wait_new_active(ERROR, {first}, "the second message")
    j.key("Return")
    j.wait_window_gone(ERROR)
    j.check(not j.windows(QUESTION), "a table list came for %s" % path)
    shown = j.answer("^Kvndb - ")
    now = j.xdotool("getwindowname", shown).strip()
    j.check(now == title, "after %s the editor is %r, not %r" % (path, now, title))


def typed(j, text):
    """A type typed into the grid's first row (the grid holds the keys)."""
    j.key("ctrl+Home", "Right", "Right", "F2", "ctrl+a")
    j.type(text)
    j.key("Return")


def found(j, text):
    """Whether a value of any column of any table of the database is text."""
    with sqlite3.connect(j.database) as db:
        for (table,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'"):
            columns = [r[1] for r in db.execute("PRAGMA table_info('%s')" % table)]
            for column in columns:
                if db.execute('SELECT COUNT(*) FROM "%s" WHERE "%s" = ?' % (table, column),
                              (text,)).fetchone()[0]:
                    return table
    return None


def steps(j):
    window = j.answer("^Kvndb - ")
    title = j.xdotool("getwindowname", window).strip()
    j.screenshot("before.png", j.geometry(window))
    for path in bad_files(j):
        refused(j, path, title)
    j.screenshot("kept.png", j.geometry(window))
    typed(j, "Typed after the refusals")
    j.expect(lambda: j.value("SELECT COUNT(*) FROM Parts WHERE TYP = 'Typed after the refusals'"),
             1, "the type typed into the kept table in the file")

    # The table wizard on the database without a table: its first table shows as chosen.
    j.stop_program()
    j.start_program([j.database])
    question = j.answer(QUESTION)
    x, y, w, h = j.geometry(question)
    j.screenshot("table_wizard.png", (x, y, w, h))
    # Next stands left of Cancel at the bottom right.
    j.glide(x + w - 150, y + h - 24)
    j.click()
    j.wait_window_gone(QUESTION)
    j.answer("^Kvndb - ")
    typed(j, "Typed in the first table")
    j.expect(lambda: found(j, "Typed in the first table") is not None, True,
             "the type typed into the table Next opened in the file")
    j.key("alt+F4")
    journey.wait_for(lambda: j.process.poll() is not None, "the editor to end")


journey.run(steps, kind=editor_journey.EditorJourney)
