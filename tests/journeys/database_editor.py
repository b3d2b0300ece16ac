#!/usr/bin/python3
"""Journey: the database editor kvndb on a copy of the shipped component database, started with
"<copy>;Parts" as a user starts it: the table shows without a question, a cell typed into the
grid reaches the file, Edit Sort by sorts the grid, the record view shows it, File Pack keeps every record in its wait window, the filter bar and the SQL window run on the
same connection, an UPDATE typed there changes the file, a
second start brings the running editor to the front and ends, the about box shows, the connection
window writes a data-link file without a password, with the menu's set-up files the tree shows
beside the grid with the hidden records, the menu set-up and the menu editor, whose new entry
reaches the menu table, and the editor ends with its window.
What the files hold is read back with python3's sqlite3; the screens are kept."""

import os
import shutil
import sqlite3
import subprocess

import editor_journey
import journey


class PackingJourney(editor_journey.EditorJourney):
    """The editor on a database with 400 MB of another table, so that packing lasts long enough
    to see its wait window."""

    def start(self):
        self.prepare()
        with sqlite3.connect(self.database) as db:
            db.execute("CREATE TABLE Padding (ID INTEGER PRIMARY KEY, DATA BLOB)")
            db.executemany("INSERT INTO Padding (DATA) VALUES (zeroblob(1048576))",
                           [()] * 400)
        self.start_program([self.database + ";Parts"])


def steps(j):
    j.answer("^Kvndb - ")
    j.screenshot("grid.png")
    # The first row's type typed over in the grid (the grid holds the keys after the start).
    j.key("ctrl+Home", "Right", "Right", "F2", "ctrl+a")
    j.type("Typed in the grid")
    j.key("Return")
    j.expect(lambda: j.value("SELECT COUNT(*) FROM Parts WHERE TYP = 'Typed in the grid'"), 1,
             "the typed type in the file")

    # File, Properties: the fields of Parts; a field appended by the window reaches the file in
    # place and every record stays.
    j.key("alt+f")
    j.key("r")
    j.answer("^Properties of the table Parts")
    j.screenshot("properties.png")
    j.key("alt+a")
    j.key("F2")
    j.type("ORDERNO")
    j.key("Return")
    j.screenshot("properties_added.png")
    j.key("Return")
    j.wait_window_gone("^Properties of the table Parts")
    j.answer("^Kvndb - ")
    j.expect(lambda: j.value("SELECT COUNT(*) FROM pragma_table_info('Parts') "
                             "WHERE name = 'ORDERNO' AND type = 'TEXT(1)'"), 1,
             "the appended field in the file")
    j.expect(lambda: j.value("SELECT COUNT(*) FROM Parts"), 334, "every record after the change")
    j.screenshot("grid_with_field.png")

    # File, New: the wizard's choice page and its version page with SQLite preselected; Escape
    # ends it and the table comes back.
    j.key("alt+f")
    j.key("n")
    j.answer("^New database$")
    j.screenshot("wizard_choice.png")
    j.key("alt+n")
    j.screenshot("wizard_version.png")
    j.key("Escape")
    j.wait_window_gone("^New database$")
    j.answer("^Kvndb - ")

    # Edit, Sort by, the first field: the grid sorted by it, its title marked.
    j.key("alt+e")
    j.key("s")
    j.key("Return")
    j.screenshot("grid_sorted.png")

    # View, Record: the current record in the record view, and back to the table.
    j.key("alt+v")
    j.key("r")
    j.screenshot("record_view.png")
    j.key("alt+v")
    j.key("t")

    # File, Pack: the database packed in the wait window, every record kept, the table back.
    j.key("alt+f")
    j.key("p")
    j.wait_window("^Please wait$")
    j.screenshot("wait_window.png")
    j.wait_window_gone("^Please wait$")
    j.answer("^Kvndb - ")
    j.expect(lambda: j.value("SELECT COUNT(*) FROM Parts"), 334, "every record after the pack")
    j.check(sorted(os.listdir(j.path("work"))) == ["Components.sqlite"],
            "no temporary file beside the database: %r" % os.listdir(j.path("work")))

    # The filter bar: Functions, Filter.
    j.key("alt+u")
    j.key("f")
    j.screenshot("filter_bar.png")
    # The bar opens on its function; "contains" a value, Return runs it.
    j.key("Tab")
    j.type("KA1")
    j.key("Return")
    j.screenshot("filter_results.png")
    # The duplicate check on the makers: their list, the first maker's records shown.
    j.key("alt+u")
    j.key("f")
    j.key("alt+u")
    j.key("f")
    j.key("shift+Tab")
    j.type("m")
    j.key("Tab", "End", "Return")
    j.screenshot("filter_duplicates.png")
    j.key("alt+u")
    j.key("f")

    # The SQL window: an UPDATE reaches the file.
    j.key("alt+u")
    j.key("s")
    sql = j.answer("^SQL - ")
    j.type("UPDATE Parts SET PRICE = 7.5 WHERE ARTNO = 'BRA-KA1002'")
    j.key("F9")
    j.expect(lambda: j.value("SELECT PRICE FROM Parts WHERE ARTNO = 'BRA-KA1002'"), 7.5,
             "the statement's change in the file")
    j.screenshot("sql_messages.png")
    j.key("ctrl+a")
    j.type("SELECT ARTNO, TYP, PRICE FROM Parts WHERE PRICE > 7")
    j.key("F9")
    j.screenshot("sql_records.png")
    j.key("Escape")
    j.wait_window_gone("^SQL - ")
    j.check(j.value("SELECT COUNT(*) FROM Parts") == 334, "every record still in the file")

    # A second start brings the running editor to the front and ends; no second window.
    second = subprocess.run([j.program, "/N" + j.path("settings"), j.database + ";Parts"],
                            env=j.env, cwd=j.path("work"), stdout=j.log, stderr=subprocess.STDOUT,
                            timeout=journey.HANG_LIMIT_S)
    j.check(second.returncode == 0, "the second start ended with %d" % second.returncode)
    j.check(len(j.windows("^Kvndb - ")) == 1, "one editor window: %r" % j.windows("^Kvndb - "))
    j.check(j.process.poll() is None, "the first editor still runs")

    # Help, About: the about box, closed with its button.
    j.key("alt+h")
    j.key("a")
    j.answer("^About Kvndb$")
    j.screenshot("about.png")
    j.key("Return")
    j.wait_window_gone("^About Kvndb$")

    # File, UDL File Properties: a new data-link file named in the file dialog, the connection
    # window on it; OK writes the file without a password.
    j.key("alt+f")
    j.key("u")
    j.answer("UDL File Properties")
    j.type(j.path("work", "server.udl"))
    j.key("Return")
    j.answer("^Data link - server.udl$")
    j.screenshot("connection_window.png")
    j.key("Return")
    j.wait_window_gone("^Data link - ")
    udl = open(j.path("work", "server.udl"), "rb").read().decode("utf-16")
    j.check("[oledb]" in udl and "assword" not in udl, "the data-link file: %r" % udl)
    os.remove(j.path("work", "server.udl"))

    # The sample's set-up files beside the copy give Parts its menu; three records carry a code
    # no entry has. Started again, the editor shows the tree beside the grid.
    j.stop_program()
    for name in ("Components_Parts.IDB", "Components_Menu.IDB"):
        shutil.copy(os.path.join(os.path.dirname(j.sample), name), j.path("work", name))
    with sqlite3.connect(j.database) as db:
        db.execute("UPDATE Parts SET MENULINK = '77' WHERE ARTNO IN "
                   "(SELECT ARTNO FROM Parts ORDER BY ARTNO LIMIT 3)")
    j.start_program([j.database + ";Parts"])
    j.answer("^Kvndb - ")
    j.screenshot("menu_tree.png")

    # Menu, Show hidden records: the code without an entry in the list, its records in the grid;
    # then off again.
    j.key("alt+m")
    j.key("Down", "Down", "Down", "Down", "Return")
    j.screenshot("hidden_records.png")
    j.key("alt+m")
    j.key("Down", "Down", "Down", "Down", "Return")

    # Menu, Settings: the whole set-up of the table's menu; Escape leaves it unchanged.
    j.key("alt+m")
    j.key("Down", "Down", "Down", "Down", "Down", "Return")
    j.answer("^Menu set-up$")
    j.screenshot("menu_setup.png")
    j.key("Escape")
    j.wait_window_gone("^Menu set-up$")

    # Menu, Edit: the menu editor on the menu table with its record box; Insert in the tree puts
    # a new entry before the first, which moves with its sub-entries to 02.
    j.key("alt+m")
    j.key("Down", "Down", "Down", "Down", "Down", "Down", "Return")
    j.answer("^Menu editor - ")
    j.screenshot("menu_editor.png")
    j.key("Insert")
    j.expect(lambda: j.value("SELECT MENUTEXT FROM Menu WHERE MENUINDEX = '01'"), "New Item",
             "the new entry first in the menu table")
    j.expect(lambda: j.value("SELECT MENUTEXT FROM Menu WHERE MENUINDEX = '0201'"),
             "Power contactors", "the old first entry's sub-entry moved along")
    j.screenshot("menu_editor_inserted.png")
    # Its Menu, Properties: the role fields of the menu table alone.
    j.key("alt+m")
    j.key("Return")
    j.answer("^Menu set-up$")
    j.screenshot("menu_setup_menu_only.png")
    j.key("Escape")
    j.wait_window_gone("^Menu set-up$")
    j.key("alt+f")
    j.key("x")
    j.wait_window_gone("^Menu editor - ")
    j.wait_window("^Kvndb - ")
    j.screenshot("menu_tree_after_editor.png")

    # File, Close: the window's background with the logo.
    j.key("alt+f")
    j.key("c")
    j.wait_window("^Kvndb$")
    j.screenshot("closed.png")

    # File, Exit ends the editor.
    j.key("alt+f")
    j.key("x")
    journey.wait_for(lambda: j.process.poll() is not None, "the editor to end")
    code = j.process.returncode
    j.check(code == 0, "the editor ended with %d" % code)


journey.run(steps, kind=PackingJourney)
