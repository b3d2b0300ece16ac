#!/usr/bin/python3
"""Journey: imports with the database editor kvndb. File, Import on a copy of the shipped
component database (its Parts table given revision and time-stamp fields, named in the editor's
settings): a semicolon price list with a title line chosen in the file dialog, its format on the
wizard's page, the fields mapped by name on the set-up window's field page with its preview, the
key page, the revision page with revision control switched on, then the import window's run;
a supplier's database whose field is longer than the table's, marked on the field page.
Then "kvndb <db> /A <folder>" as its own process, while a "kvndb <db> <file> /X" waits in its
wizard: archives for two of three tables, the question
about the third answered with its first button (skip), exit code 0 and the batch log naming all
three. File, Export with the first field dragged by the mouse from the exported list into the
free one: the written file lacks it, read back with Python's csv module. What the files hold is
read back with python3's sqlite3; the screens are kept."""

import csv
import os
import sqlite3
import subprocess
import time
import zipfile

import editor_journey
import journey
import pictures


class ImportJourney(editor_journey.EditorJourney):
    """The editor on the sample with revision fields, and a price list beside it."""

    def start(self):
        self.prepare()
        with sqlite3.connect(self.database) as db:
            for column in ("REV TEXT(10)", "UPDREV TEXT(10)", "CHANGED DATETIME"):
                db.execute("ALTER TABLE Parts ADD COLUMN " + column)
            self.existing = [r[0] for r in db.execute(
                "SELECT ARTNO FROM Parts ORDER BY ARTNO LIMIT 3")]
            self.before = db.execute("SELECT COUNT(*) FROM Parts").fetchone()[0]
        with open(self.path("settings", "Kvndb.INI"), "w") as f:
            f.write("[System]\nProgramType=KVNDB\nRowAddRev=REV\nRowUpdateRev=UPDREV\n"
                    "RowTimeStamp=CHANGED\nRowGroup=FUNC\n")
        lines = ["ARTNO;PRICE;MAKER;FUNC"]
        lines += ["%s;%d.25;Delmarin;Contactor" % (a, 100 + i) for i, a in enumerate(self.existing)]
        lines += ["NEW-%03d;%d.5;Nordvik;Contactor" % (i, i) for i in range(1, 6)]
        self.prices = self.path("work", "prices.csv")
        with open(self.prices, "w") as f:
            f.write("\r\n".join(lines) + "\r\n")
        self.start_program([self.database + ";Parts"])


def file_import(j):
    choose_file(j, j.prices)

    # The wizard's page: semicolons, names in the first line.
    j.answer("^Import wizard$")
    j.key("alt+s")
    j.key("alt+f")
    j.screenshot("wizard_page.png")
    j.key("alt+n")

    # The set-up window: mode page, field page with its preview, key page, revision page.
    j.answer("^Import set-up$")
    j.screenshot("setup_mode.png")
    j.key("Return")
    time.sleep(1)
    j.screenshot("setup_fields.png")
    j.key("Return")
    j.screenshot("setup_key.png")
    j.key("Return")
    time.sleep(0.5)
    j.key("space")
    j.screenshot("setup_revision.png")
    j.key("Return")
    j.wait_window_gone("^Import set-up$")

    # The import window: Start, then the counters; Escape closes it.
    j.answer("^Import$")
    j.key("Return")
    j.expect(lambda: j.value("SELECT COUNT(*) FROM Parts"), j.before + 5, "the new parts added")
    time.sleep(0.5)
    j.screenshot("import_window.png")
    j.key("Escape")
    j.wait_window_gone("^Import$")
    j.answer("^Kvndb - ")
    j.expect(lambda: j.value("SELECT PRICE FROM Parts WHERE ARTNO = '%s'" % j.existing[0]),
             100.25, "the first price updated")
    j.expect(lambda: j.value("SELECT REV FROM Parts WHERE ARTNO = 'NEW-001'"), "1",
             "the revision of an added part")
    j.expect(lambda: j.value("SELECT COUNT(*) FROM Parts WHERE CHANGED IS NOT NULL"), 8,
             "the time stamp of every imported part")
    j.expect(lambda: j.value("SELECT MAKER FROM Parts WHERE ARTNO = 'NEW-003'"), "Nordvik",
             "the maker of an added part")
    table_import(j)
    export_drag(j)
    j.key("alt+f")
    j.key("x")
    journey.wait_for(lambda: j.process.poll() is not None, "the editor to end")
    code = j.process.returncode
    j.process = None
    j.check(code == 0, "the editor ended with %d" % code)


def file_command(j, letter, title):
    """The File menu's entry of that letter on the editor's window; the window it opens."""
    j.answer("^Kvndb - ")
    j.key("alt+f")
    j.key(letter)
    return j.answer(title)


def choose_file(j, path):
    """File, Import and the path typed into the file dialog; back when the dialog is gone."""
    dialog = file_command(j, "i", "^Import wizard$")
    j.key("ctrl+a")
    j.type(path)
    j.key("Return")
    journey.wait_for(lambda: dialog not in j.windows("^Import wizard$"), "the file dialog closed")


def table_import(j):
    """A supplier's database as the source: its only table chosen in the list, the set-up
    window's field page marks the target field shorter than the source's; Cancel ends it."""
    supplier = j.path("work", "supplier.sqlite")
    with sqlite3.connect(supplier) as db:
        db.execute("CREATE TABLE Stock (ARTNO TEXT(30), TYP TEXT(100), PRICE REAL)")
        db.execute("INSERT INTO Stock VALUES ('NEW-001', 'A contactor type name longer than "
                   "the sixty characters the target table gives it', 2.5)")
    choose_file(j, supplier)
    j.answer("^Import wizard$")
    j.key("Down")
    j.key("space")
    j.key("Return")
    setup = j.answer("^Import set-up$")
    j.key("Return")
    box = j.geometry(setup)
    marker = journey.wait_for(lambda: j.find_colour(box, (255, 0, 0)), "the length marker")
    j.check(marker[2] > 20, "the marker is a cell wide: %r" % (marker,))
    j.screenshot("setup_table_marker.png")
    j.key("Escape")
    j.wait_window_gone("^Import set-up$")
    j.answer("^Kvndb - ")
    j.check(j.value("SELECT TYP FROM Parts WHERE ARTNO = 'NEW-001'") is None,
            "nothing imported after Cancel")


def white_lists(j, box):
    """The white lists of the window narrower than half of it, left to right."""
    return sorted(b for b in pictures.white_boxes(pictures.rows(j, box))
                  if b[2] < box[2] // 2 and b[3] >= 60)


def export_drag(j):
    """File, Export: on the field page the first exported field is dragged into the free list;
    Next writes the file without it."""
    wizard = file_command(j, "e", "^Export$")
    j.key("alt+n")
    box = j.geometry(wizard)
    lists = journey.wait_for(lambda: (lambda found: found if len(found) >= 2 else None)(
        white_lists(j, box)), "the two field lists")
    free, exported = lists[0], lists[-1]
    j.screenshot("export_fields_before_drag.png")
    x, y = box[0], box[1]
    j.glide(x + exported[0] + 30, y + exported[1] + 9)
    j.press()
    j.glide(x + free[0] + free[2] // 2, y + free[1] + free[3] // 2, steps=16)
    j.release()
    top_row = (x + free[0], y + free[1], free[2], 20)
    journey.wait_for(lambda: j.picture(top_row) != b"\xff" * (free[2] * 20 * 3),
                     "the field shown in the free list")
    j.screenshot("export_fields_dropped.png")
    j.key("alt+n")
    j.wait_window_gone("^Export$")
    written = os.path.join(os.path.dirname(j.database), "Parts.TXT")
    with sqlite3.connect(j.database) as db:
        names = [r[1] for r in db.execute("PRAGMA table_info(Parts)")]
        first = db.execute("SELECT ARTNO FROM Parts ORDER BY ROWID LIMIT 1").fetchone()[0]
    # The default code page is UTF-8 with its mark.
    with open(written, newline="", encoding="utf-8-sig") as f:
        line = f.readline()
    widths = {d: len(next(csv.reader([line], delimiter=d))) for d in ",;\t"}
    j.check(len(names) - 1 in widths.values(),
            "one field fewer than the table's %d: %r" % (len(names), widths))
    j.check(first not in line, "the dragged field left out: %r" % line)


def zip_update(j):
    stock = j.path("work", "stock.sqlite")
    zips = j.path("work", "zips")
    os.makedirs(zips)
    with sqlite3.connect(stock) as db:
        for t in ("AA", "BB", "CC"):
            db.execute("CREATE TABLE %s (K TEXT PRIMARY KEY, V TEXT)" % t)
    for t in ("AA", "CC"):
        with zipfile.ZipFile(os.path.join(zips, t + ".zip"), "w") as z:
            z.writestr(t.lower() + ".csv", "%s1;v\r\n%s2;w\r\n" % (t, t))
        with open(j.path("settings", "stock_%s.IDB" % t), "w", encoding="utf-16") as f:
            f.write("[import_%s.csv]\n$Delimit=;\n$KeyField=K\nK=0\nV=1\n" % t.lower())
    log = open(j.path("zip_update.log"), "ab")
    # A command-line import whose wizard waits for the user lets the zip update run meanwhile.
    waiting = subprocess.Popen([j.program, "/N" + j.path("settings"), j.database + ";Parts",
                                j.prices, "/X"],
                               env=j.env, cwd=j.path("work"), stdout=log, stderr=subprocess.STDOUT,
                               preexec_fn=journey.end_with_parent)
    j.processes.append(waiting)
    j.answer("^Import wizard$")
    run = subprocess.Popen([j.program, "/N" + j.path("settings"), stock, "/A", zips],
                           env=j.env, cwd=j.path("work"), stdout=log, stderr=subprocess.STDOUT,
                           preexec_fn=journey.end_with_parent)
    j.processes.append(run)
    j.answer("^Information$")
    j.screenshot("zip_update_question.png")
    j.key("Return")
    journey.wait_for(lambda: run.poll() is not None, "the zip update to end")
    j.check(run.returncode == 0, "the zip update ended with %d" % run.returncode)
    j.answer("^Import wizard$")
    j.key("Escape")
    journey.wait_for(lambda: waiting.poll() is not None, "the given-up import to end")
    with sqlite3.connect(stock) as db:
        counts = [db.execute("SELECT COUNT(*) FROM " + t).fetchone()[0] for t in ("AA", "BB", "CC")]
    j.check(counts == [2, 0, 2], "the tables hold %r" % counts)
    text = open(j.path("settings", "kvndb-import.log"), encoding="utf-8").read()
    for table in ("AA: updated 0, added 2", "BB: skipped", "CC: updated 0, added 2"):
        j.check(table in text, "the batch log names %s: %r" % (table, text))


def steps(j):
    file_import(j)
    zip_update(j)


journey.run(steps, kind=ImportJourney)
